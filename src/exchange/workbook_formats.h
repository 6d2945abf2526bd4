#pragma once

#include <QString>
#include <QStringList>

#include "exchange/workbook_reader.h"

// The two workbook formats behind WorkbookReader, and the cell texts they share.
namespace kelvane::workbook {

// Binary workbooks through FreeXL.
WorkbookProblem readBinarySheetNames(const QString& path, QStringList& names);
WorkbookProblem readBinarySheet(const QString& path, int index, SheetTable& table);

// XML workbooks: a ZIP archive of XML parts.
struct XmlWorkbookIndex {
    QStringList sheetNames;
    QStringList sheetParts;
    bool date1904 = false;
};
WorkbookProblem readXmlWorkbookIndex(const QString& path, XmlWorkbookIndex& index);
WorkbookProblem readXmlSheet(const QString& path, const QString& part, bool date1904,
                             SheetTable& table);

// A number as a cell shows it in the general format: whole numbers without a
// point or exponent (a phone number typed as a number stays all digits), others
// the shortest text that reads back the same value.
QString numberText(double value);

// Collects cells in any order into rows padded to one width.
class SheetBuilder {
  public:
    void set(int row, int column, const QString& text);
    // Drops trailing rows without text and pads every row.
    SheetTable finish();

  private:
    SheetTable table_;
};

}  // namespace kelvane::workbook
