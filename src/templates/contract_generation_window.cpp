/*
 * Runs a small always-on-top window beside the word processor. The template is filled into a
 * working copy inside a temporary folder, which the operator can view, print, export, mail or
 * regenerate. Only 保存 copies it over the output path and accepts. EditAHTDoc generates the working
 * copy and opens it before showing the window, then reports whether the document was saved.
 */
#include "templates/contract_generation_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/desktop.h"
#include "frame/file_utils.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "templates/document_generation.h"
#include "templates/docx_package.h"
#include "templates/office_documents.h"

namespace kelvane {

namespace {

// Runs slow office work under the busy cursor.
template <typename Work>
bool busy(Work work) {
    // The cursor is restored once the work returns, whatever its result.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = work();
    QApplication::restoreOverrideCursor();
    return ok;
}

}  // namespace

TfrmEditAHTDoc::TfrmEditAHTDoc(qint64 templateId, const QString& outputPath,
                               const PlaceholderList& list, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      templateId_(templateId),
      outputPath_(outputPath),
      list_(list) {
    setObjectName(QStringLiteral("TfrmEditAHTDoc"));
    setWindowTitle(QStringLiteral("合同编辑"));
    applyProgramFont(this);
    // The working copy has the output file's name but lives in folder_, a QTemporaryDir that by
    // default removes its folder when the window is destroyed. Edits not saved to outputPath go
    // with it.
    workingCopy_ = folder_.filePath(QFileInfo(outputPath).fileName());

    lblStatus = namedLabel(this, QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("color: red"));
    lblStatus->setWordWrap(true);
    const struct {
        const char* name;
        const char* caption;
        void (TfrmEditAHTDoc::*action)();
    } buttons[] = {
        {"cmdRebuild", "重新生成", nullptr},
        {"cmdView", "查看/修改", &TfrmEditAHTDoc::openWorkingCopy},
        {"cmdSave", "保存", &TfrmEditAHTDoc::save},
        {"cmdPrint", "打印", &TfrmEditAHTDoc::print},
        {"cmdPdf", "导出PDF", &TfrmEditAHTDoc::exportPdf},
        {"cmdMail", "电子邮件", &TfrmEditAHTDoc::mail},
    };
    auto* layout = new QVBoxLayout(this);
    for (const auto& b : buttons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        // A null action marks 重新生成, which regenerates the working copy and reopens it only when
        // generation succeeded.
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            connect(button, &QPushButton::clicked, this, [this] {
                if (generate())
                    openWorkingCopy();
            });
        layout->addWidget(button);
    }
    QPushButton* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    layout->addWidget(lblStatus);
    layout->addStretch();
    // The width is twelve CJK character widths. Moving the window to the top-left corner keeps it
    // clear of the document window, and the stay-on-top flag from the initializer keeps it above
    // the word processor.
    setFixedWidth(fontMetrics().horizontalAdvance(u'汉') * 12);
    move(0, 0);
}

bool TfrmEditAHTDoc::generate() {
    lblStatus->setText(QStringLiteral("正在生成文书......"));
    QString error;
    // Generation writes only the working copy. The status text is cleared whatever the outcome,
    // and the message shown comes from generateDocument.
    const bool ok =
        busy([&] { return generateDocument(templateId_, workingCopy_, list_, &error); });
    lblStatus->clear();
    if (!ok)
        prompts().message(this, error, PromptService::Icon::Warning);
    return ok;
}

void TfrmEditAHTDoc::openWorkingCopy() {
    if (!openWithDefaultProgram(workingCopy_))
        prompts().message(
            this,
            QStringLiteral("没有找到能打开Word文档的文字处理软件，文档保存后位于：") + outputPath_);
}

void TfrmEditAHTDoc::save() {
    // The working copy is checked as a .docx first, so a file the word processor left unreadable
    // never replaces the output. Accepting makes EditAHTDoc return true.
    if (!isValidDocx(workingCopy_) || !copyFileOverwriting(workingCopy_, outputPath_)) {
        prompts().message(this, QStringLiteral("保存文件发生错误"), PromptService::Icon::Error);
        return;
    }
    accept();
}

void TfrmEditAHTDoc::print() {
    QString error;
    // Prints the working copy as it stands, including edits not yet saved to outputPath.
    if (!busy([&] { return printDocument(workingCopy_, &error); }))
        prompts().message(this, error, PromptService::Icon::Warning);
}

void TfrmEditAHTDoc::exportPdf() {
    // Suggests the output's folder and complete base name with .pdf, so /a/x.y.docx gives
    // /a/x.y.pdf. A cancelled dialog returns an empty string and nothing happens. The working
    // copy, not the output file, is converted.
    const QString target = prompts().saveFile(
        this, QStringLiteral("导出PDF"), QStringLiteral("PDF文件(*.pdf)"), QStringLiteral("pdf"),
        QFileInfo(outputPath_).absolutePath() + QLatin1Char('/') +
            QFileInfo(outputPath_).completeBaseName() + QStringLiteral(".pdf"));
    if (target.isEmpty())
        return;
    QString error;
    if (!busy([&] { return convertToPdf(workingCopy_, target, &error); }))
        prompts().message(this, error, PromptService::Icon::Warning);
    else
        openWithDefaultProgram(target);
}

void TfrmEditAHTDoc::mail() {
    QString error;
    if (!mailDocument(workingCopy_, &error))
        prompts().message(this, error, PromptService::Icon::Warning);
}

bool EditAHTDoc(QWidget* parent, qint64 templateId, const QString& outputPath,
                const PlaceholderList& list) {
    TfrmEditAHTDoc window(templateId, outputPath, list, parent);
    // Nothing is shown when the first generation fails. Otherwise the document is opened before
    // the modal loop starts.
    if (!window.generate())
        return false;
    window.openWorkingCopy();
    return window.exec() == QDialog::Accepted;
}

}  // namespace kelvane
