/*
 * Shows a dialog that lists the remittance accounts a lender has used before, lets the operator
 * copy one into three edits or type a new one, and stores the chosen account on a schedule line.
 * The grid and used_ are filled from the same list in the constructor and are never changed
 * afterwards, so a grid row number is also an index into used_. takeRow copies the current row
 * into the edits, and ensure accepts only when all three edits hold text. ChangeRemittanceAccount
 * runs the dialog modally and writes account() to the line only after the dialog is accepted.
 */
#include "ledger/remittance_account_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "ledger/counterpart_accounts.h"

namespace kelvane {

TfrmSetHKBankNo::TfrmSetHKBankNo(qint64 lenderId, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmSetHKBankNo"));
    setWindowTitle(QStringLiteral("指定新的汇款帐号"));
    applyProgramFont(this);

    // The list is read before the grid is built, so the table gets exactly one row per used
    // account; cells are read-only and rows are selected whole.
    used_ = remittanceAccounts(lenderId);
    DBGridEh1 = new QTableWidget(int(used_.size()), 3, this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels(
        {QStringLiteral("开户银行"), QStringLiteral("开户人"), QStringLiteral("银行帐号")});
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < used_.size(); ++r) {
        DBGridEh1->setItem(r, 0, new QTableWidgetItem(used_.at(r).bankName));
        DBGridEh1->setItem(r, 1, new QTableWidgetItem(used_.at(r).holder));
        DBGridEh1->setItem(r, 2, new QTableWidgetItem(used_.at(r).bankNo));
    }
    // With no used accounts nothing is selected, and takeRow's range check then leaves the edits
    // as they are.
    if (!used_.isEmpty())
        DBGridEh1->selectRow(0);
    // The double-click's row and column arguments are dropped: both this and 选定 go through
    // takeRow, which reads the grid's current row.
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, &TfrmSetHKBankNo::takeRow);

    QPushButton* select = namedButton(this, "cmdSelect", QStringLiteral("选定"));
    connect(select, &QPushButton::clicked, this, &TfrmSetHKBankNo::takeRow);

    auto* usedBox = new QGroupBox(QStringLiteral("选定出借人使用过的汇款帐号"), this);
    auto* usedLayout = new QVBoxLayout(usedBox);
    usedLayout->addWidget(DBGridEh1);
    usedLayout->addWidget(select, 0, Qt::AlignRight);

    EditBank = namedEdit(this, "EditBank");
    EditKHR = namedEdit(this, "EditKHR");
    EditBankNo = namedEdit(this, "EditBankNo");
    auto* inputBox = new QGroupBox(QStringLiteral("输入要使用的汇款帐号"), this);
    auto* form = new QFormLayout(inputBox);
    form->addRow(QStringLiteral("开户银行"), EditBank);
    form->addRow(QStringLiteral("开户人"), EditKHR);
    form->addRow(QStringLiteral("银行帐号"), EditBankNo);

    QPushButton* ok = namedButton(this, "cmdEnsure", QStringLiteral("确认"));
    connect(ok, &QPushButton::clicked, this, &TfrmSetHKBankNo::ensure);
    QPushButton* cancel = namedButton(this, "cmdCancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(usedBox);
    layout->addWidget(inputBox);
    layout->addLayout(buttonRow({ok, cancel}));
}

CounterpartAccount TfrmSetHKBankNo::account() const {
    // The texts are read from the edits as they stand, so anything typed after a row was copied is
    // what gets stored.
    return {EditBank->text(), EditBankNo->text(), EditKHR->text()};
}

void TfrmSetHKBankNo::takeRow() {
    const int row = DBGridEh1->currentRow();
    // Guards against -1 (no current row) and any row past the end of used_.
    if (row < 0 || row >= used_.size())
        return;
    EditBank->setText(used_.at(row).bankName);
    EditKHR->setText(used_.at(row).holder);
    EditBankNo->setText(used_.at(row).bankNo);
}

void TfrmSetHKBankNo::ensure() {
    // Only empty text blocks acceptance; nothing is trimmed, so an edit holding only spaces
    // passes.
    if (EditBank->text().isEmpty() || EditKHR->text().isEmpty() || EditBankNo->text().isEmpty()) {
        prompts().message(this, QStringLiteral("请选择或输入开户行、开户人以及银行帐号！"));
        return;
    }
    accept();
}

bool ChangeRemittanceAccount(QWidget* parent, qint64 lineId, qint64 lenderId,
                             CounterpartAccount* stored) {
    // The dialog is a local, so it is destroyed on every return path of this function.
    TfrmSetHKBankNo dialog(lenderId, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const CounterpartAccount account = dialog.account();
    // Cancelling writes nothing. On a store failure the caller's account is left untouched and
    // false is returned.
    if (!storeRemittanceAccount(lineId, account)) {
        prompts().message(parent, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    // stored may be null when the caller only needs to know whether the line changed.
    if (stored)
        *stored = account;
    return true;
}

}  // namespace kelvane
