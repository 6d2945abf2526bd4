/*
 * Shows a modal dialog for entering the amount received on one schedule line. The constructor
 * shows the line's dues as fixed labels and makes the fee and the amount editable. feeChanged
 * recomputes the total due and resets the amount to it, and amountChanged keeps the mode buttons
 * in step with the typed amount. confirm validates before accepting. AskDKGHEn wraps construction,
 * exec and reading the entry.
 */
#include "loans/repayment_dialog.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "frame/date_text.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {}  // namespace

TfrmDKGHEn::TfrmDKGHEn(const RepaymentDue& due, QWidget* parent) : QDialog(parent), due_(due) {
    setObjectName(QStringLiteral("TfrmDKGHEn"));
    setWindowTitle(QStringLiteral("贷款归还确认"));
    applyProgramFont(this);

    auto* lblBJLift = namedLabel(this, "lblBJLift", moneyText(due.BJLift));
    auto* lblYHBJ = namedLabel(this, "lblYHBJ", moneyText(due.PayBJ));
    auto* lblYHLX = namedLabel(this, "lblYHLX", moneyText(due.PayLX));
    auto* lblYQLX = namedLabel(this, "lblYQLX", moneyText(due.YCGHLX));
    auto* lblHasGH =
        namedLabel(this, "lblHasGH", QStringLiteral("已归还：") + moneyText(due.GHTotal));
    lblYHTotal = namedLabel(this, "lblYHTotal");
    lblYHTotal->setStyleSheet(QStringLiteral("color: red"));
    EditOutTimeCust = new QLineEdit(moneyText(due.OutTimeCust), this);
    EditOutTimeCust->setObjectName(QStringLiteral("EditOutTimeCust"));
    setNumberMask(EditOutTimeCust, QStringLiteral("999999999999.99"));
    EditTotal = new QLineEdit(this);
    EditTotal->setObjectName(QStringLiteral("EditTotal"));
    setNumberMask(EditTotal, QStringLiteral("999999999999.99"));
    auto* mode = new QGroupBox(QStringLiteral("归还模式"), this);
    rbBB = new QRadioButton(QStringLiteral("全还本期"), mode);
    rbBB->setObjectName(QStringLiteral("rbBB"));
    rbBF = new QRadioButton(QStringLiteral("部分归还"), mode);
    rbBF->setObjectName(QStringLiteral("rbBF"));
    // Disabled, so the mode follows only from how the typed amount compares with the total due.
    rbBB->setEnabled(false);
    rbBF->setEnabled(false);
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->addWidget(rbBB);
    modeRow->addWidget(rbBF);
    dtGHDate = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    dtGHDate->setObjectName(QStringLiteral("dtGHDate"));
    dtGHDate->setDisplayFormat(dateFormat());
    dtGHDate->setCalendarPopup(true);
    limitToStoredDates(dtGHDate);
    const ConfirmButtons buttons = confirmButtons(this);

    auto* grid = new QGridLayout(this);
    const QList<std::pair<QString, QWidget*>> rows = {
        {QStringLiteral("剩余应归还本金："), lblBJLift},
        {QStringLiteral("本期应归还本金："), lblYHBJ},
        {QStringLiteral("本期应归还利息："), lblYHLX},
        {QStringLiteral("本次应归还延期利息："), lblYQLX},
        {QStringLiteral("本次应收逾期手续费："), EditOutTimeCust},
        {QStringLiteral("本期已经归还金额："), lblHasGH},
        {QStringLiteral("本次应归还金额合计（本金+利息+手续费）："), lblYHTotal},
        {QStringLiteral("本次实际归还金额："), EditTotal},
        {QString(), mode},
        {QStringLiteral("实际归还日期："), dtGHDate},
    };
    int row = 0;
    // The mode group has an empty caption and gets no label in column 0.
    for (const auto& [caption, widget] : rows) {
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(widget, row++, 1);
    }
    // The button row spans both columns below the last field.
    grid->addLayout(buttons.row, row, 0, 1, 2);

    // Run once before the signals are connected, to fill the total and the amount from the
    // starting fee. textEdited fires only on user edits, so the setText calls in the slots do not
    // trigger them again.
    feeChanged();
    connect(EditOutTimeCust, &QLineEdit::textEdited, this, &TfrmDKGHEn::feeChanged);
    connect(EditTotal, &QLineEdit::textEdited, this, &TfrmDKGHEn::amountChanged);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmDKGHEn::confirm);
}

double TfrmDKGHEn::fee() const {
    return numberOf(EditOutTimeCust);
}

double TfrmDKGHEn::amount() const {
    return numberOf(EditTotal);
}

void TfrmDKGHEn::feeChanged() {
    // Any fee change discards a typed amount: the amount is reset to the new total and full mode
    // is selected.
    amountDue_ = amountDue(due_, fee());
    lblYHTotal->setText(moneyText(amountDue_));
    EditTotal->setText(moneyText(amountDue_));
    rbBB->setChecked(true);
}

void TfrmDKGHEn::amountChanged() {
    switch (compareWithDue(amount(), amountDue_)) {
        case AmountVsDue::Equal:
            rbBB->setChecked(true);
            break;
        case AmountVsDue::Less:
            rbBF->setChecked(true);
            break;
        // An amount above the total is not kept. The user is warned, the amount goes back to the
        // total, and full mode is selected.
        case AmountVsDue::More:
            prompts().message(this, kPayMoreEarly, PromptService::Icon::Warning);
            EditTotal->setText(moneyText(amountDue_));
            rbBB->setChecked(true);
            break;
    }
}

void TfrmDKGHEn::confirm() {
    // A zero amount is refused before it is compared with the total.
    if (amount() == 0) {
        prompts().message(this, kEnterPaidAmount, PromptService::Icon::Warning);
        return;
    }
    // Re-checked here so that accepting does not depend on amountChanged having run for the
    // current text.
    if (compareWithDue(amount(), amountDue_) == AmountVsDue::More) {
        prompts().message(this, kPaidAboveDue, PromptService::Icon::Warning);
        return;
    }
    accept();
}

RepaymentEntry TfrmDKGHEn::entry() const {
    RepaymentEntry e;
    e.amount = amount();
    // The fee is returned in both modes; applyRepayment writes it only for a full repayment.
    e.mode = rbBF->isChecked() ? RepayInPart : RepayInFull;
    e.date = dtGHDate->dateTime();
    e.fee = fee();
    return e;
}

bool AskDKGHEn(QWidget* parent, const RepaymentDue& due, RepaymentEntry& entry) {
    TfrmDKGHEn dialog(due, parent);
    // Any result other than Accepted, including closing the window, leaves entry untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entry = dialog.entry();
    return true;
}

}  // namespace kelvane
