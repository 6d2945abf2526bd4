#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvane {

// What a list grid shows, as plain data: the visible columns in grid order and
// the displayed text of every row.
struct GridTable {
    QStringList columnTitles;
    QList<QStringList> rows;
    // Per column: true when its texts are numbers ("1,234.50", "12"); such cells
    // are written as numbers with the display's decimals and grouping, so sums
    // work in the spreadsheet. Missing entries count as false.
    QList<bool> numericColumns;
};

// Writes an .xlsx workbook with one sheet: the title in the first row when it is
// not empty, then the column titles, then one row per grid row. False with a
// reason in *error when the file could not be written.
bool writeGridWorkbook(const QString& path, const QString& title, const GridTable& table,
                       QString* error = nullptr);

}  // namespace kelvane
