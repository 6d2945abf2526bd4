/*
 * Dialog for entering a new bank-account adjustment or viewing a stored one. load fills the fields
 * from readAdjustment or, for a missing key, with a proposed number and the current time. save
 * checks the account, account number, holder and amount, then hands a TBankTZ to saveAdjustment
 * and accepts. The chosen account's key lives in bankId_, which load and pickAccount set and save
 * requires. EditABankTZ runs load, then exec on a dialog living on the stack.
 */
#include "ledger/adjustment_editor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/date_text.h"
#include "frame/enter_moves_focus.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "ledger/adjustments.h"
#include "ledger/bank_list.h"
#include "parties/employee_window.h"

namespace kelvane {

TfrmBankTZEdit::TfrmBankTZEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmBankTZEdit"));
    setWindowTitle(QStringLiteral("新增/修改调帐记录"));
    applyProgramFont(this);

    EditBillID = namedEdit(this, "EditBillID", 50);
    dtRec = new QDateTimeEdit(this);
    dtRec->setObjectName(QStringLiteral("dtRec"));
    dtRec->setDisplayFormat(momentFormat());
    dtRec->setCalendarPopup(true);
    limitToStoredDates(dtRec);
    EditBankName = namedEdit(this, "EditBankName", 100, true);
    EditBankNo = namedEdit(this, "EditBankNo", 100, true);
    EditKHRName = namedEdit(this, "EditKHRName", 100, true);
    // The pattern below also lets through partial or odd texts such as "-", "." or "1-2";
    // readAdjustmentAmount sorts them out in save.
    EditTotal = namedEdit(this, "EditTotal", 20);
    // Digits, minus and point only; what they spell is checked on saving.
    EditTotal->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.\\-]*")), EditTotal));
    EditDesp = namedEdit(this, "EditDesp", 100);
    cmbYWJB = new QComboBox(this);
    cmbYWJB->setObjectName(QStringLiteral("cmbYWJB"));
    cmbYWJB->setEditable(true);
    cmbYWJB->addItems(activeEmployeeNames());
    // Cleared after filling, because filling an editable box selects its first name; the handler
    // starts empty.
    cmbYWJB->setCurrentText(QString());
    SpeedButton1 = speedButton(this, "SpeedButton1");
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmBankTZEdit::pickAccount);
    // Double-clicks on the bank name reach eventFilter, which opens the same account picker as
    // SpeedButton1.
    EditBankName->installEventFilter(this);
    // The employee picker comes with the employee window; until then the handler
    // is typed or chosen from the active employees listed in the box.
    SpeedButton2 = speedButton(this, "SpeedButton2");
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (const auto picked = SelectAEmployee(this))
            cmbYWJB->setCurrentText(picked->employeeName);
    });

    auto* hint = new QLabel(QStringLiteral("调减请输入负数"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference and advanced on each call, so rows appear in call order: the
    // label in column 0, the field in column 1 and the optional extra in column 2.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("借贷单号"), EditBillID);
    addRow(QStringLiteral("登记日期"), dtRec);
    addRow(QStringLiteral("开户银行"), EditBankName, SpeedButton1);
    addRow(QStringLiteral("银行帐号"), EditBankNo);
    addRow(QStringLiteral("开 户 人"), EditKHRName);
    addRow(QStringLiteral("调帐金额"), EditTotal, hint);
    addRow(QStringLiteral("备    注"), EditDesp);
    addRow(QStringLiteral("业务经办"), cmbYWJB, SpeedButton2);

    cmdSave = namedButton(this, "cmdSave", QStringLiteral("保存(&S)"));
    connect(cmdSave, &QPushButton::clicked, this, &TfrmBankTZEdit::save);
    QPushButton* cancel = namedButton(this, "cmdCancel", QStringLiteral("取消(&X)"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({cmdSave, cancel}));
    EnterMovesFocus::installOn(this);
}

bool TfrmBankTZEdit::load(qint64 id) {
    TBankTZ row;
    bool found = false;
    // On a read failure the caller never shows the dialog (see EditABankTZ).
    if (!readAdjustment(id, row, found)) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    // A missing key starts a new adjustment. bankId_ stays -1, so save insists that an account be
    // picked.
    if (!found) {
        setWindowTitle(QStringLiteral("新增银行调帐"));
        bool ok = true;
        EditBillID->setText(nextAdjustmentNumber(QDate::currentDate(), &ok));
        // The dialog still opens after a numbering failure, with the empty number that
        // nextAdjustmentNumber returned.
        if (!ok)
            prompts().message(this, QStringLiteral("单号生成过程中，发生数据读取错误！"),
                              PromptService::Icon::Error);
        dtRec->setDateTime(QDateTime::currentDateTime());
        return true;
    }
    setWindowTitle(QStringLiteral("修改银行调帐"));
    // The stored account key is kept so that save's account check passes without picking again.
    bankId_ = row.BankID;
    EditBillID->setText(row.BillID);
    dtRec->setDateTime(row.OcrTime);
    EditBankName->setText(row.BankName);
    EditBankNo->setText(row.BankNo);
    EditKHRName->setText(row.KHRName);
    EditTotal->setText(moneyText(row.Total));
    EditDesp->setText(row.Desp);
    cmbYWJB->setCurrentText(row.YWJB);
    // Adjustments are posted when saved, so a stored one is only viewed.
    cmdSave->setVisible(row.CheckStu != 1);
    return true;
}

bool TfrmBankTZEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditBankName && event->type() == QEvent::MouseButtonDblClick) {
        pickAccount();
        // Returning true consumes the double-click, so the line edit does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBankTZEdit::pickAccount() {
    qint64 id = -1;
    // bankId_ changes only when the picker reports a choice, so cancelling keeps the earlier
    // account.
    if (SelectABankInto(this, &id, EditBankName, EditBankNo, EditKHRName))
        bankId_ = id;
}

void TfrmBankTZEdit::save() {
    // Shows the message and focuses the offending field. The checks run in order, so only the
    // first failure is reported.
    auto refuse = [this](const QString& message, QWidget* field) {
        prompts().message(this, message);
        field->setFocus();
    };
    if (bankId_ < 0)
        return refuse(QStringLiteral("银行名称必须选择！"), EditBankName);
    if (EditBankNo->text().trimmed().isEmpty())
        return refuse(QStringLiteral("银行帐号必须输入！"), EditBankNo);
    if (EditKHRName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("开户人必须输入！"), EditKHRName);
    double amount = 0;
    // Examples: an empty text reads as Zero, "1-2" as NotANumber, and "-500" as Ok with amount
    // -500, which lowers the balance.
    switch (readAdjustmentAmount(EditTotal->text(), &amount)) {
        case AmountReading::Zero:
            return refuse(QStringLiteral("调帐金额必须输入！"), EditTotal);
        case AmountReading::NotANumber:
            return refuse(QStringLiteral("调帐金额必须正确输入！"), EditTotal);
        case AmountReading::Ok:
            break;
    }
    // Only the stored columns are filled. ID, TZType and CheckStu are set by saveAdjustment, and
    // the account's name, number and holder are not part of the row.
    TBankTZ adjustment;
    adjustment.BillID = EditBillID->text();
    adjustment.OcrTime = dtRec->dateTime();
    adjustment.BankID = bankId_;
    adjustment.Total = amount;
    adjustment.Desp = EditDesp->text();
    adjustment.YWJB = cmbYWJB->currentText();
    if (!saveAdjustment(adjustment)) {
        prompts().message(this, QStringLiteral("存储数据发生错误!"), PromptService::Icon::Error);
        return;
    }
    // accept is reached only after a successful store, which is what makes EditABankTZ return
    // true.
    accept();
}

bool EditABankTZ(QWidget* parent, qint64 id) {
    TfrmBankTZEdit editor(parent);
    return editor.load(id) && editor.exec() == QDialog::Accepted;
}

}  // namespace kelvane
