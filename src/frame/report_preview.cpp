#include "frame/report_preview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kelvane {

void previewReport(QWidget* parent, const ReportLayout& layout, const ReportData& data) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(
        QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter));
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&layout, &data](QPrinter* target) {
                         QPainter painter(target);
                         paintReport(painter, *target, layout, data);
                     });
    preview.exec();
}

}  // namespace kelvane
