#include "grid/grid_printer.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace kelvane {

int rowsPerPage(double pageHeight, double rowHeight) {
    // One line for the titles; the footer goes on the last page's next line.
    return std::max(1, int(pageHeight / rowHeight) - 2);
}

void paintListPage(QPainter& painter, const QRectF& area, const PrintedList& list, int page,
                   double rowHeight) {
    const double total = std::max(1, std::accumulate(list.widths.begin(), list.widths.end(), 0));
    QList<double> x{area.left()};
    for (int w : list.widths)
        x << x.last() + area.width() * w / total;

    auto drawLine = [&](const QStringList& cells, double top, bool bold) {
        QFont f = painter.font();
        f.setBold(bold);
        painter.setFont(f);
        for (int c = 0; c < cells.size() && c + 1 < x.size(); ++c) {
            const QRectF cell(x[c] + 2, top, x[c + 1] - x[c] - 4, rowHeight);
            painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, cells[c]);
        }
        painter.drawLine(QPointF(area.left(), top + rowHeight),
                         QPointF(area.right(), top + rowHeight));
    };

    const int perPage = rowsPerPage(area.height(), rowHeight);
    const int first = page * perPage;
    const int last = std::min(int(list.rows.size()), first + perPage);
    double top = area.top();
    drawLine(list.titles, top, true);
    for (int r = first; r < last; ++r) {
        top += rowHeight;
        drawLine(list.rows[r], top, false);
    }
    if (last == list.rows.size()) {
        top += rowHeight;
        drawLine(list.footer, top, true);
    }
}

void showGridPrintPreview(QWidget* parent, const PrintedList& list) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview, [&list](QPrinter* p) {
            QPainter painter(p);
            QFont f = painter.font();
            f.setPointSize(8);
            painter.setFont(f);
            const QRectF area = p->pageLayout().paintRectPixels(p->resolution());
            const QRectF local(0, 0, area.width(), area.height());
            const double rowHeight = painter.fontMetrics().height() * 1.5;
            const int perPage = rowsPerPage(local.height(), rowHeight);
            const int pages = std::max(1, int((list.rows.size() + perPage - 1) / perPage));
            for (int page = 0; page < pages; ++page) {
                if (page > 0)
                    p->newPage();
                paintListPage(painter, local, list, page, rowHeight);
            }
        });
    preview.exec();
}

}  // namespace kelvane
