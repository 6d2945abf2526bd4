#pragma once

#include <QString>

class QWidget;

namespace kelvane {

// Opens a file the program has just written with the desktop's spreadsheet
// program; when none opens it, tells the operator where the file is.
bool openSpreadsheetOrSayWhere(QWidget* parent, const QString& path);

// Opens a help page in the browser; when none opens it, tells the operator the
// address to open by hand.
bool openHelpPageOrSayWhere(QWidget* parent, const QString& address);

}  // namespace kelvane
