/*
 * Prints a list grid with Qt's printing. setUpListPrinter chooses the orientation, printList lays
 * out and paints each page, and showGridPrintPreview ties both to a preview dialog. The layout
 * helpers choose the font, the column groups and the row slices, all in points. PagePainter turns
 * those points into device units inside the printable area. Each page repeats the heading, print
 * date, page number and column titles, and only the pages of the last row slice carry the footer.
 */
#include "grid/grid_printer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "grid/grid_print_layout.h"

namespace kelvane {

namespace {

// Paints in device units; the layout speaks points.
class PagePainter {
  public:
    PagePainter(QPainter& painter, const QRectF& area, double resolution)
        : p_(painter), area_(area), k_(resolution / 72.0) {}

    double points(double device) const { return device / k_; }
    double device(double points) const { return points * k_; }

    void setFont(double pointSize, bool bold) {
        QFont f = p_.font();
        f.setPointSizeF(pointSize);
        f.setBold(bold);
        p_.setFont(f);
    }

    // One line of text, cut with "…" when wider than its cell.
    void text(double left, double top, double width, double height, const QString& s,
              Qt::Alignment align) {
        const QRectF cell = rect(left, top, width, height);
        const QString shown =
            p_.fontMetrics().elidedText(s, Qt::ElideRight, int(cell.width()), Qt::TextSingleLine);
        p_.setPen(Qt::black);
        p_.drawText(cell, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    // A title of several lines, each line cut on its own.
    void title(double left, double top, double width, double height, const QString& s) {
        const QRectF cell = rect(left, top, width, height);
        QStringList lines = s.split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = p_.fontMetrics().elidedText(l, Qt::ElideRight, int(cell.width()));
        p_.setPen(Qt::black);
        p_.drawText(cell, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    }

    void line(double x1, double y1, double x2, double y2, const QColor& colour) {
        // A pen of width 0 is a cosmetic one-device-pixel line, so rules stay hairlines at any
        // resolution.
        p_.setPen(QPen(colour, 0));
        p_.drawLine(QPointF(area_.left() + device(x1), area_.top() + device(y1)),
                    QPointF(area_.left() + device(x2), area_.top() + device(y2)));
    }

  private:
    QRectF rect(double left, double top, double width, double height) const {
        return QRectF(area_.left() + device(left), area_.top() + device(top), device(width),
                      device(height));
    }

    QPainter& p_;
    QRectF area_;
    double k_;
};

constexpr double kCellPadding = 2;  // points each side of a cell's text

// Lines of the tallest column title ("待还\n本金" takes two).
int printedTitleLines(const QStringList& titles) {
    // An empty titles list, or titles without any '\n', still counts as one line.
    int lines = 1;
    for (const QString& t : titles)
        lines = std::max(lines, int(t.count(QLatin1Char('\n'))) + 1);
    return lines;
}

void paintPage(PagePainter& page, double pageWidth, double pageHeight, const PrintedList& list,
               const ListPrintLayout& layout, const PrintedPage& slice, int number, int count,
               const QDate& printedOn) {
    const double f = layout.fontPoints;
    const double line = printedLinePoints(f);
    // The heading uses a font 3 points larger than the body text, and its line height follows from
    // that.
    const double headingLine = printedLinePoints(f + 3);

    page.setFont(f + 3, true);
    page.text(0, 0, pageWidth, headingLine, list.title, Qt::AlignLeft);
    page.setFont(f, false);
    // The title on the left and the print date on the right share the same heading line.
    page.text(0, 0, pageWidth, headingLine,
              QStringLiteral("打印日期：") + printedOn.toString(QStringLiteral("yyyy-MM-dd")),
              Qt::AlignRight);
    // The page number sits on the last line of the page.
    page.text(0, pageHeight - line, pageWidth, line,
              QStringLiteral("第 %1 页 / 共 %2 页").arg(number).arg(count), Qt::AlignHCenter);

    // value() gives an empty group for a missing index, so such a page prints its heading and
    // rules with no cells.
    const QList<int>& columns = layout.columnGroups.value(slice.group);
    // x holds column edges: column i runs from x[i] to x[i+1]. Widths of 100 and 50 pixels at 0.75
    // points per pixel give x = {0, 75, 112.5}.
    QList<double> x{0};
    for (int c : columns)
        x << x.last() + layout.columnPoints(list.widths.value(c));
    // Horizontal rules stop at the last column or at the page edge, whichever comes first.
    const double right = std::min(x.last(), pageWidth);

    // The table starts half a line below the heading.
    double top = headingLine + line / 2;
    // The last column is cut at the page edge, and padding is taken off both sides. A column
    // starting past the edge gets a non-positive width and is skipped.
    auto cellWidth = [&](int i) { return std::min(x[i + 1], pageWidth) - x[i] - 2 * kCellPadding; };
    auto paintLine = [&](const QStringList& cells, bool bold) {
        page.setFont(f, bold);
        for (int i = 0; i < columns.size(); ++i)
            if (cellWidth(i) > 0)
                page.text(x[i] + kCellPadding, top, cellWidth(i), line, cells.value(columns[i]),
                          list.numeric.value(columns[i]) ? Qt::AlignRight : Qt::AlignLeft);
        top += line;
    };

    const double tableTop = top;
    page.line(0, top, right, top, Qt::black);
    page.setFont(f, true);
    const double titlesHeight = line * printedTitleLines(list.titles);
    for (int i = 0; i < columns.size(); ++i)
        if (cellWidth(i) > 0)
            page.title(x[i] + kCellPadding, top, cellWidth(i), titlesHeight,
                       list.titles.value(columns[i]));
    top += titlesHeight;
    page.line(0, top, right, top, Qt::black);
    for (int r = slice.firstRow; r < slice.firstRow + slice.rowCount; ++r) {
        // rows must hold every row of the slice. A missing cell in a row prints empty through
        // value().
        paintLine(list.rows[r], false);
        page.line(0, top, right, top, Qt::lightGray);
    }
    if (slice.withFooter) {
        page.line(0, top, right, top, Qt::black);
        paintLine(list.footer, true);
        page.line(0, top, right, top, Qt::black);
    }
    // Vertical rules go at each column edge that lies on the page, from the top of the titles to
    // the bottom of the footer or the last row.
    for (double at : x)
        if (at <= pageWidth)
            page.line(at, tableTop, at, top, Qt::gray);
}

}  // namespace

void setUpListPrinter(QPrinter& printer, const PrintedList& list) {
    // A copy set to portrait, so the portrait width can be measured without changing the printer's
    // own orientation.
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    const double width = portrait.paintRect(QPageLayout::Point).width();
    printer.setPageOrientation(printsLandscape(list.widths, list.screenFontPoints, width)
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
}

void printList(QPrinter& printer, const PrintedList& list, const QDate& printedOn) {
    QPainter painter(&printer);
    // When painting could not begin on the printer, nothing is printed.
    if (!painter.isActive())
        return;
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin is already the printable area's corner, so the area is placed at 0,0.
    PagePainter page(painter, QRectF(0, 0, area.width(), area.height()), printer.resolution());
    const double pageWidth = page.points(area.width());
    const double pageHeight = page.points(area.height());

    const ListPrintLayout layout = layoutListPrint(list.widths, list.screenFontPoints, pageWidth);
    const double f = layout.fontPoints;
    // Below the heading (and half a line of space) down to the page number line.
    const double body = pageHeight - printedLinePoints(f + 3) -
                        (1 + printedTitleLines(list.titles)) * printedLinePoints(f);
    // With a 9-point font and 500 points of body, 500/16.2 gives 30 lines, or 28 rows per page.
    // Then 60 rows and 2 column groups make 3 slices of 2 pages each, 6 pages in all.
    const QList<PrintedPage> pages = printedPages(
        int(list.rows.size()), printedRowsPerPage(body, f), int(layout.columnGroups.size()));
    for (int i = 0; i < pages.size(); ++i) {
        // newPage runs only between pages; the first page is already open on the painter.
        if (i > 0)
            printer.newPage();
        // Page numbers count every page across all column groups.
        paintPage(page, pageWidth, pageHeight, list, layout, pages[i], i + 1, int(pages.size()),
                  printedOn);
    }
}

void showGridPrintPreview(QWidget* parent, const PrintedList& list) {
    QPrinter printer(QPrinter::HighResolution);
    // The orientation is set before the dialog is built, so the preview and every repaint use the
    // chosen page width.
    setUpListPrinter(printer, list);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    // Large enough to read a page, within the screen of the list.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        preview.resize(screen->availableGeometry().size() * 0.9);
    preview.setWindowTitle(list.title.isEmpty() ? QStringLiteral("打印预览")
                                                : list.title + QStringLiteral(" - 打印预览"));
    // exec() below blocks, so the captured reference to list outlives every paintRequested. Each
    // repaint takes the current date again.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&list](QPrinter* p) { printList(*p, list, QDate::currentDate()); });
    preview.exec();
}

}  // namespace kelvane
