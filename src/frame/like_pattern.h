#pragma once

#include <QString>

namespace kelvane {

// LIKE patterns made from what a user typed, so that "%" and "_" find
// themselves instead of acting as wildcards. The statement names the escape
// character: "Name like ? escape '\'".
QString likeContaining(const QString& text);    // anywhere in the value
QString likeStartingWith(const QString& text);  // at the value's start

}  // namespace kelvane
