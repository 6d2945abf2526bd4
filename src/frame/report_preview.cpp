/*
 * Shows a report in a modal print preview whose paper size is the layout's page size, and guards
 * the printed-form path before it gets there. The dialog emits paintRequested whenever it needs
 * pages, and each time the whole report is repainted onto the printer it passes. An unsaved
 * contract gets a prompt instead. A failure in either callback gets a warning instead.
 */
#include "frame/report_preview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "frame/prompt_service.h"

namespace kelvane {

void previewReport(QWidget* parent, const ReportLayout& layout, const ReportData& data) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(
        QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter));
    // Full-page mode puts the painter's origin at the sheet's corner, so the layout's millimetre
    // positions are not shifted by printer margins.
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    // Layout and data are captured by reference; exec blocks until the dialog closes, so they
    // outlive every repaint.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&layout, &data](QPrinter* target) {
                         QPainter painter(target);
                         paintReport(painter, *target, layout, data);
                     });
    preview.exec();
}

void previewPrintedForm(QWidget* parent, qint64 contractId,
                        const std::function<std::optional<ReportLayout>(QString*)>& layout,
                        const std::function<std::optional<ReportData>(QString*)>& data) {
    if (contractId < 0) {
        prompts().message(parent, QStringLiteral("打印之前，请首先保存当前单据！"));
        return;
    }
    QString error;
    const std::optional<ReportLayout> form = layout(&error);
    // Data is read only after the layout loaded, so error holds the message of whichever step
    // failed first.
    const std::optional<ReportData> values = form ? data(&error) : std::nullopt;
    if (!values) {
        prompts().message(parent, error, PromptService::Icon::Warning);
        return;
    }
    previewReport(parent, *form, *values);
}

}  // namespace kelvane
