/*
 * Edits one account record in a modal dialog. load reads the row into bank_ and fills the fields.
 * ensure checks the three text fields, copies them and the state choice back into bank_, and
 * saves. EditABank calls load first and runs the dialog only when the read succeeded, so ensure
 * always works on the record load left in bank_, key included.
 */
#include "ledger/bank_editor.h"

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
#include "ledger/bank_accounts.h"

namespace kelvane {

TfrmJKBankEdit::TfrmJKBankEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmJKBankEdit"));
    setWindowTitle(QStringLiteral("新增/修改开户银行信息"));
    applyProgramFont(this);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    EditBankName = namedEdit(this, "EditBankName", 100);
    EditBankNo = namedEdit(this, "EditBankNo", 100);
    EditKHRName = namedEdit(this, "EditKHRName", 100);
    cmbUseStu = new QComboBox(this);
    cmbUseStu->setObjectName(QStringLiteral("cmbUseStu"));
    cmbUseStu->addItems({QStringLiteral("启用"), QStringLiteral("禁用")});

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("开户银行"), EditBankName);
    form->addRow(QStringLiteral("银行帐号"), EditBankNo);
    form->addRow(QStringLiteral("开 户 人"), EditKHRName);
    form->addRow(QStringLiteral("启用状态"), cmbUseStu);

    QPushButton* ok = namedButton(this, "cmdEnsure", QStringLiteral("确认(&E)"));
    connect(ok, &QPushButton::clicked, this, &TfrmJKBankEdit::ensure);
    QPushButton* cancel = namedButton(this, "cmdCancel", QStringLiteral("取消(&C)"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));
    EnterMovesFocus::installOn(this);
}

bool TfrmJKBankEdit::load(qint64 id) {
    bool found = false;
    TBank row;
    if (!readBank(id, row, found)) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    // A missing key starts from a default record, and the title switches to the new-record caption
    // so the operator can tell the two cases apart.
    bank_ = found ? row : TBank();
    lblTitle->setText(found ? QStringLiteral("修改银行档案") : QStringLiteral("新增银行档案"));
    EditBankName->setText(bank_.BankName);
    EditBankNo->setText(bank_.BankNo);
    EditKHRName->setText(bank_.KHRName);
    // Combo index 0 means enabled and 1 disabled, so any UseStu other than 1 is shown as enabled.
    cmbUseStu->setCurrentIndex(bank_.UseStu == 1 ? 1 : 0);
    return true;
}

void TfrmJKBankEdit::ensure() {
    const struct {
        QLineEdit* edit;
        const char* message;
    } required[] = {{EditBankName, "银行名称必须输入！"},
                    {EditBankNo, "银行帐号必须输入！"},
                    {EditKHRName, "开户人必须输入！"}};
    // Fields are checked in the order name, number, holder. The first one that is blank after
    // trimming gets its message and the focus, and nothing is saved. The texts stored are the
    // untrimmed ones.
    for (const auto& r : required) {
        if (r.edit->text().trimmed().isEmpty()) {
            prompts().message(this, QString::fromUtf8(r.message));
            r.edit->setFocus();
            return;
        }
    }
    bank_.BankName = EditBankName->text();
    bank_.BankNo = EditBankNo->text();
    bank_.KHRName = EditKHRName->text();
    // The combo index is stored directly as the state, so the items of cmbUseStu must stay in the
    // order enabled, disabled.
    bank_.UseStu = cmbUseStu->currentIndex();
    // On a failed save the dialog stays open and keeps the operator's input.
    if (!saveBank(bank_)) {
        prompts().message(this, QStringLiteral("存储数据发生错误!"), PromptService::Icon::Error);
        return;
    }
    accept();
}

bool EditABank(QWidget* parent, qint64 id) {
    TfrmJKBankEdit editor(parent);
    // A failed read returns false without showing the dialog; otherwise the result is true only
    // when ensure saved and accepted.
    return editor.load(id) && editor.exec() == QDialog::Accepted;
}

}  // namespace kelvane
