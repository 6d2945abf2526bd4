#pragma once

#include <QList>
#include <QString>

namespace kelvane {

// One entry of the placeholder list that document generation works through in
// order: every occurrence of `placeholder` ("[<借款金额>]") becomes `value`. A value
// may hold line breaks ("\n") and tabs.
struct PlaceholderValue {
    QString placeholder;
    QString value;
};

using PlaceholderList = QList<PlaceholderValue>;

// The list as the exchange file "tmpInfo.txt" holds it: one "placeholder=value"
// entry after the other, a value's further lines on lines of their own.
QString placeholderListText(const PlaceholderList& list);

}  // namespace kelvane
