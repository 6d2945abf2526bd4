/*
 * Lets the operator scan an identity document. It lists the SANE sources, asks which one to use
 * when there are several, captures one image and stores it. Each failure is reported in a message
 * box, and the returned name is empty whenever nothing was stored.
 */
#include "parties/image_capture_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "parties/image_capture.h"

namespace kelvane {

namespace {

// The operator's choice among several sources; -1 when cancelled.
int chooseSource(QWidget* parent, const QList<ImageSource>& sources) {
    // A single source is used without asking. The list shows both the label and the device name,
    // so identical models can be told apart, and the first row starts selected.
    if (sources.size() == 1)
        return 0;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TfrmSelectSource"));
    dialog.setWindowTitle(QStringLiteral("选择扫描仪"));
    applyProgramFont(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstSource"));
    for (const ImageSource& s : sources)
        list->addItem(s.label + QStringLiteral("  (") + s.name + QLatin1Char(')'));
    list->setCurrentRow(0);
    const ConfirmButtons buttons = confirmButtons(&dialog);
    QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("请选择图像来源："), &dialog));
    layout->addWidget(list);
    layout->addLayout(buttons.row);
    // OK or a double-click accepts. The current row indexes sources directly, because the rows
    // were added in the same order.
    return dialog.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

}  // namespace

QString scanIdentityDocument(QWidget* parent) {
    QString error;
    const QList<ImageSource> sources = imageSources(&error);
    if (sources.isEmpty()) {
        prompts().message(parent, error, PromptService::Icon::Warning);
        return QString();
    }
    const int chosen = chooseSource(parent, sources);
    if (chosen < 0)
        return QString();
    // The wait cursor covers both the scan and the JPEG write, and it is restored before any
    // message box appears. Storing is skipped when the capture failed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto image = captureImage(sources.at(chosen).name, &error);
    const QString stored = image ? storeScan(*image, QDateTime::currentDateTime()) : QString();
    QApplication::restoreOverrideCursor();
    if (!image) {
        prompts().message(parent, error, PromptService::Icon::Warning);
        return QString();
    }
    if (stored.isEmpty())
        prompts().message(parent, QStringLiteral("保存扫描图像失败！"), PromptService::Icon::Error);
    return stored;
}

}  // namespace kelvane
