#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace kelvane {

// What a printed list shows: its heading, titles, rows of displayed texts, the
// footer line, and the screen widths (at the screen's font size) that share
// out the page.
struct PrintedList {
    QString title;
    QStringList titles;  // "\n" between the levels of a two-level title
    QList<QStringList> rows;
    QStringList footer;
    QList<int> widths;
    QList<bool> numeric;  // numbers align right
    int screenFontPoints = 9;
};

// Turns the printer to landscape when the list is too wide for a portrait page.
void setUpListPrinter(QPrinter& printer, const PrintedList& list);
// Paints every page of the list on the printer as it is set up: the heading
// with the date printed and the page numbers on each page.
void printList(QPrinter& printer, const PrintedList& list, const QDate& printedOn);
// The print preview, with printer setup available from it.
void showGridPrintPreview(QWidget* parent, const PrintedList& list);

}  // namespace kelvane
