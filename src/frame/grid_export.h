#pragma once

#include <QString>

#include "frame/spreadsheet_writer.h"

class QWidget;

namespace kelvane {

// Exports a grid to a new spreadsheet file DB/tmp<yyMMddHHmmss>.xlsx of the
// program folder and opens it with the desktop's default program. Returns the
// file written, or empty when nothing was exported (the reason was shown).
//
// queried is false when the grid's query never ran: there is nothing to send.

// The editors' schedule export: the title heads the sheet.
QString ExportGridToExcel(QWidget* parent, const QString& title, const GridTable& grid,
                          bool queried = true);
// The lists' "发送Excel": column titles and rows only.
QString ExportGridToFile(QWidget* parent, const GridTable& grid, bool queried = true);

}  // namespace kelvane
