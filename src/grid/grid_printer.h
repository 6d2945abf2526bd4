#pragma once

#include <QList>
#include <QStringList>

class QPainter;
class QRectF;
class QWidget;

namespace kelvane {

// What a printed list shows: titles, rows of displayed texts, the footer line
// and the screen widths that share out the page width.
struct PrintedList {
    QStringList titles;
    QList<QStringList> rows;
    QStringList footer;
    QList<int> widths;
};

// Rows that fit on one page of the given height.
int rowsPerPage(double pageHeight, double rowHeight);
// Paints one page of the list into a rectangle.
void paintListPage(QPainter& painter, const QRectF& area, const PrintedList& list, int page,
                   double rowHeight);
// The print preview, with printer setup available from it.
void showGridPrintPreview(QWidget* parent, const PrintedList& list);

}  // namespace kelvane
