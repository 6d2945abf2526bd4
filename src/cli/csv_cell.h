#pragma once

#include <QString>

namespace kelvane::cli {

// One CSV cell: quoted when it holds a separator, quote or line break. Text
// that a spreadsheet would run as a formula (starting with "=", "+", "-", "@",
// a tab or a carriage return) gets a leading single quote inside quotes; plain
// numbers such as -12.5 stay as they are.
QString csvCell(const QString& text);

}  // namespace kelvane::cli
