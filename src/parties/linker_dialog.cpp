/*
 * Edits one BorrowerLinker contact in a modal form and hands the result back to EditALinker, which
 * either replaces an entry of the caller's list or appends a new one. The constructor fills the
 * edits from the initial record, cmdEnsureClick checks the name before accepting, and linker()
 * builds the result from the edits on top of that initial record.
 */
#include "parties/linker_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/enter_moves_focus.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmEditALinker::TfrmEditALinker(const BorrowerLinker& initial, QWidget* parent)
    : QDialog(parent), initial_(initial) {
    setObjectName(QStringLiteral("TfrmEditALinker"));
    setWindowTitle(QStringLiteral("新增/修改联系人信息"));
    applyProgramFont(this);

    EditLinkName = namedEdit(this, QStringLiteral("EditLinkName"));
    EditDuty = namedEdit(this, QStringLiteral("EditDuty"));
    EditSFCode = namedEdit(this, QStringLiteral("EditSFCode"));
    EditEmail = namedEdit(this, QStringLiteral("EditEmail"));
    EditTel = namedEdit(this, QStringLiteral("EditTel"));
    EditMobile = namedEdit(this, QStringLiteral("EditMobile"));
    EditFax = namedEdit(this, QStringLiteral("EditFax"));

    // The name edit and a red star share one row widget, so the form marks the name as required.
    auto* required = new QWidget(this);
    auto* nameRow = new QHBoxLayout(required);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(EditLinkName);
    auto* star = new QLabel(QStringLiteral("*"), required);
    star->setStyleSheet(QStringLiteral("color: red"));
    nameRow->addWidget(star);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓    名"), required);
    form->addRow(QStringLiteral("职    务"), EditDuty);
    form->addRow(QStringLiteral("身 份 证"), EditSFCode);
    form->addRow(QStringLiteral("电子邮件"), EditEmail);
    form->addRow(QStringLiteral("办公电话"), EditTel);
    form->addRow(QStringLiteral("移动电话"), EditMobile);
    form->addRow(QStringLiteral("传    真"), EditFax);

    auto* ensure = namedButton(this, QStringLiteral("cmdEnsure"), QStringLiteral("确认"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    connect(ensure, &QPushButton::clicked, this, &TfrmEditALinker::cmdEnsureClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ensure);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    EditLinkName->setText(initial.name);
    EditDuty->setText(initial.duty);
    // An identity number stored as a single space is shown as empty. cmdEnsureClick turns an empty
    // one back into a space, so records accepted here keep that convention.
    EditSFCode->setText(initial.sfCode == QLatin1String(" ") ? QString() : initial.sfCode);
    EditEmail->setText(initial.email);
    EditTel->setText(initial.workTel);
    EditMobile->setText(initial.mobile);
    EditFax->setText(initial.fax);
    EnterMovesFocus::installOn(this);
}

// Starting from initial_ keeps every field the form does not show. Called after exec, it reads
// sfCode after cmdEnsureClick may have set it to a space.
BorrowerLinker TfrmEditALinker::linker() const {
    BorrowerLinker row = initial_;
    row.name = EditLinkName->text();
    row.duty = EditDuty->text();
    row.email = EditEmail->text();
    row.workTel = EditTel->text();
    row.mobile = EditMobile->text();
    row.fax = EditFax->text();
    row.sfCode = EditSFCode->text();
    return row;
}

// An empty name keeps the dialog open with focus on the name edit.
void TfrmEditALinker::cmdEnsureClick() {
    if (EditLinkName->text().isEmpty()) {
        prompts().message(this, QStringLiteral("请输入联系人姓名！"));
        EditLinkName->setFocus();
        return;
    }
    if (EditSFCode->text().isEmpty())
        EditSFCode->setText(QStringLiteral(" "));
    accept();
}

// Mode 1 edits linkers[current] and fails on an index outside the list. Any other mode appends a
// new record. Cancelling returns false, so the list changes only when the dialog is accepted.
bool EditALinker(QWidget* parent, QList<BorrowerLinker>& linkers, int mode, int current) {
    const bool modify = mode == 1;
    if (modify && (current < 0 || current >= linkers.size()))
        return false;
    TfrmEditALinker dialog(modify ? linkers.at(current) : BorrowerLinker(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (modify)
        linkers[current] = dialog.linker();
    else
        linkers.append(dialog.linker());
    return true;
}

}  // namespace kelvane
