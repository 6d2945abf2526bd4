/*
 * A dialog for adding or changing one borrower or guarantor of a loan. EditADKUser opens it,
 * preloads the chosen row in mode 1, and on confirmation replaces that row or appends a new one.
 * ensure rejects an empty name, builds the party from the inputs through confirmedParty and keeps
 * the original row's ID and BillID before accepting.
 */
#include "loans/party_dialog.h"

#include <QComboBox>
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
#include "loans/loan_parties.h"

namespace kelvane {

TfrmEditADKUser::TfrmEditADKUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmEditADKUser"));
    setWindowTitle(QStringLiteral("新增/修改借款人/担保人信息"));
    applyProgramFont(this);

    // Index 0 is a borrower and index 1 a guarantor, matching UType.
    cmbUType = namedComboBox(this, QStringLiteral("cmbUType"),
                             {QStringLiteral("借款人"), QStringLiteral("担保人")});
    EditName = namedEdit(this, QStringLiteral("EditName"), 50);
    EditSFCode = namedEdit(this, QStringLiteral("EditSFCode"), 50);
    EditTele = namedEdit(this, QStringLiteral("EditTele"), 50);
    EditAddress = namedEdit(this, QStringLiteral("EditAddress"), 200);
    EditCompany = namedEdit(this, QStringLiteral("EditCompany"), 100);
    // The red asterisk marks the name as required; ensure enforces it.
    auto* required = new QLabel(QStringLiteral("*"), this);
    required->setStyleSheet(QStringLiteral("color: red"));
    required->setToolTip(QStringLiteral("必须填写项目"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(EditName);
    nameRow->addWidget(required);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("业务类别"), cmbUType);
    form->addRow(QStringLiteral("姓    名"), nameRow);
    form->addRow(QStringLiteral("证件号码"), EditSFCode);
    form->addRow(QStringLiteral("联系电话"), EditTele);
    form->addRow(QStringLiteral("联系地址"), EditAddress);
    form->addRow(QStringLiteral("工作单位"), EditCompany);
    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("确认"), QStringLiteral("取消"));
    // Enter moves between the inputs and never closes the dialog.
    buttons.ok->setDefault(false);
    buttons.ok->setAutoDefault(false);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmEditADKUser::ensure);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    EnterMovesFocus::installOn(this);
    // The width follows the program font: 28 advances of a full-width Chinese character.
    setMinimumWidth(EditName->fontMetrics().horizontalAdvance(u'汉') * 28);
}

void TfrmEditADKUser::showParty(const LoanParty& party) {
    party_ = party;
    // Any UType other than 1 is shown as a borrower.
    cmbUType->setCurrentIndex(party.UType == 1 ? 1 : 0);
    EditName->setText(party.Name);
    EditSFCode->setText(party.SFCode);
    EditTele->setText(party.Tele);
    EditAddress->setText(party.Address);
    EditCompany->setText(party.Company);
}

void TfrmEditADKUser::ensure() {
    // The dialog stays open with focus on the name, so the user can correct it.
    if (EditName->text().isEmpty()) {
        prompts().message(this, QStringLiteral("请输入姓名！"));
        EditName->setFocus();
        return;
    }
    const LoanParty confirmed =
        confirmedParty(cmbUType->currentIndex(), EditName->text(), EditSFCode->text(),
                       EditTele->text(), EditAddress->text(), EditCompany->text());
    // A changed row keeps its identity so the save updates it in place.
    const qint64 id = party_.ID;
    const QString bill = party_.BillID;
    party_ = confirmed;
    party_.ID = id;
    party_.BillID = bill;
    accept();
}

// Mode 1 edits the row at that index, and any other mode appends. An out-of-range row returns
// false without showing the dialog, and the list changes only when the dialog is accepted.
bool EditADKUser(QWidget* parent, QList<LoanParty>& parties, int mode, int row) {
    TfrmEditADKUser dialog(parent);
    if (mode == 1) {
        if (row < 0 || row >= parties.size())
            return false;
        dialog.showParty(parties.at(row));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (mode == 1)
        parties[row] = dialog.party();
    else
        parties.append(dialog.party());
    return true;
}

}  // namespace kelvane
