/*
 * Builds the modal password prompt: a hint label over a masked line edit, with confirm and cancel
 * buttons. Both buttons only close the dialog. Callers set caption and hint with setPrompt before
 * exec and read password() afterwards, whichever button closed it.
 */
#include "frame/password_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/process_state.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmPassInput::TfrmPassInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmPassInput"));
    setWindowTitle(QStringLiteral("请输入密码"));
    applyProgramFont(this);

    lblHint = new QLabel(QStringLiteral("请输入密码："), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    EditPass = new QLineEdit(this);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    EditPass->setEchoMode(QLineEdit::Password);
    auto* cmdEnsure = new QPushButton(QStringLiteral("确认(&E)"), this);
    cmdEnsure->setObjectName(QStringLiteral("cmdEnsure"));
    // Confirm is the default button, so Enter accepts. Cancel is not auto-default, so giving it
    // focus does not take Enter away from confirm.
    cmdEnsure->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdEnsure, &QPushButton::clicked, this, &QDialog::accept);
    // Escape rejects the dialog, which ends the same way.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(EditPass);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnsure);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // Focus starts in the field, so typing can begin at once.
    EditPass->setFocus();
}

void TfrmPassInput::setPrompt(const QString& caption, const QString& hint) {
    setWindowTitle(caption);
    lblHint->setText(hint);
}

QString TfrmPassInput::password() const {
    return EditPass->text();
}

}  // namespace kelvane
