/*
 * Shows the prompt service's requests as Qt dialogs: message boxes titled "提示", a Yes/No box with
 * Chinese labels, Qt input and file dialogs, and TfrmPassInput for the login password. Filters
 * arrive as "描述(*.A)|*.A" pairs and are rewritten for Qt before a file dialog opens.
 */
#include "frame/qt_prompt_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "frame/password_input_dialog.h"

namespace kelvane {

namespace {

// "描述(*.A)|*.A" filters become Qt's "描述 (*.A)" form.
QString qtFilter(const QString& filter) {
    // Parts are read as description, then pattern. "文本(*.txt)|*.txt;*.csv" gives "文本(*.txt) (*.txt
    // *.csv)", and several pairs are joined by ";;". An odd trailing part is dropped, and a filter
    // with no '|' passes through unchanged.
    QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

QString boxTitle() {
    return QStringLiteral("提示");
}

}  // namespace

void QtPromptService::message(QWidget* parent, const QString& text, Icon icon) {
    switch (icon) {
        case Icon::Information:
            QMessageBox::information(parent, boxTitle(), text);
            break;
        case Icon::Warning:
            QMessageBox::warning(parent, boxTitle(), text);
            break;
        case Icon::Error:
            QMessageBox::critical(parent, boxTitle(), text);
            break;
    }
}

bool QtPromptService::question(QWidget* parent, const QString& text, Icon icon) {
    // A warning icon stays a warning; information and error both show the question icon.
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    boxTitle(), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    // Yes is the default button. Any other way of closing the box leaves clickedButton different
    // from yes, which answers No.
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> QtPromptService::text(QWidget* parent, const QString& title,
                                             const QString& label, const QString& initial,
                                             bool password) {
    bool ok = false;
    const QString answer = QInputDialog::getText(
        parent, title, label, password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    // When the dialog is cancelled, ok is false; this is reported as nullopt instead of the typed
    // text.
    if (!ok)
        return std::nullopt;
    return answer;
}

QString QtPromptService::openFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultSuffix, const QString& folder) {
    QFileDialog dialog(parent, title, folder, qtFilter(filter));
    // ExistingFile accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // An accepted dialog with no selection still answers empty.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString QtPromptService::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultSuffix, const QString& suggested) {
    QFileDialog dialog(parent, title, suggested, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString QtPromptService::folder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString QtPromptService::password(QWidget* parent, const QString& caption, const QString& hint) {
    TfrmPassInput dialog(parent);
    dialog.setPrompt(caption, hint);
    // The result of exec is ignored, so the field's text is returned whether the prompt was
    // confirmed or cancelled.
    dialog.exec();
    return dialog.password();
}

}  // namespace kelvane
