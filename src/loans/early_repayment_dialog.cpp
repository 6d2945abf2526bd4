/*
 * Implements the early-repayment confirmation dialog. It shows the remaining principal and the
 * proposed interest, lets the user edit the date, total, interest and principal, and keeps the
 * three amounts consistent as each field is left. On show and on every date change the interest
 * reference is recomputed, which rewrites the interest field and then the principal. confirm
 * checks the amounts before accepting, and AskTQGHEdit hands the edited values back only when the
 * dialog is accepted.
 */
#include "loans/early_repayment_dialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "frame/date_text.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "loans/repayment.h"

namespace kelvane {

namespace {

// The mask allows twelve digits before the point and two after, with no sign.
QLineEdit* moneyEdit(QWidget* parent, const char* name, double value) {
    auto* e = new QLineEdit(moneyText(value), parent);
    e->setObjectName(QLatin1String(name));
    setNumberMask(e, QStringLiteral("999999999999.99"));
    return e;
}

}  // namespace

// principal_ is kept as the ceiling on the principal that may be paid.
TfrmTQGHEdit::TfrmTQGHEdit(const EarlyRepaymentContext& context, double principal, double interest,
                           const QDate& date, const QList<LoanLine>& lines, QWidget* parent)
    : QDialog(parent), context_(context), principal_(principal), lines_(lines) {
    setObjectName(QStringLiteral("TfrmTQGHEdit"));
    setWindowTitle(QStringLiteral("提前归还/支付确认"));
    applyProgramFont(this);

    auto* lblBJLift = namedLabel(this, "lblBJLift", moneyText(principal));
    auto* lblGHLX = namedLabel(this, "lblGHLX", moneyText(interest));
    dtRec = new QDateEdit(date, this);
    dtRec->setObjectName(QStringLiteral("dtRec"));
    dtRec->setDisplayFormat(dateFormat());
    dtRec->setCalendarPopup(true);
    limitToStoredDates(dtRec);
    auto* label8 = namedLabel(this, "Label8", QStringLiteral("变更归还日期请自主计算利息"));
    // The total starts as principal plus interest, but the interest is replaced by the reference
    // value when the dialog is shown.
    EditTotal = moneyEdit(this, "EditTotal", principal + interest);
    EditGHBJ = moneyEdit(this, "EditGHBJ", principal);
    EditGHLX = new QLineEdit(moneyText(interest), this);
    EditGHLX->setObjectName(QStringLiteral("EditGHLX"));
    // A sign and digits, and a point so that cents can be typed.
    EditGHLX->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,12}(\\.\\d{0,2})?")), EditGHLX));
    auto* label7 = namedLabel(this, "Label7",
                              QStringLiteral("说明，利息可修改，将认为修改额为所有未结算利息。"));
    auto* reference = new QGroupBox(QStringLiteral("前期产生利息参考"), this);
    MemoLX = new QPlainTextEdit(reference);
    MemoLX->setObjectName(QStringLiteral("MemoLX"));
    MemoLX->setReadOnly(true);
    auto* referenceColumn = new QVBoxLayout(reference);
    referenceColumn->addWidget(MemoLX);
    const ConfirmButtons buttons = confirmButtons(this);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each row has its caption in column 0, its field in column 1 and an optional note in column
    // 2; the reference box and the buttons span all three columns.
    const auto add = [&](const QString& caption, QWidget* widget, QWidget* note = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(widget, row, 1);
        if (note)
            grid->addWidget(note, row, 2);
        ++row;
    };
    add(QStringLiteral("剩余应归还/支付本金："), lblBJLift);
    add(QStringLiteral("未结算利息："), lblGHLX);
    add(QStringLiteral("归还日期："), dtRec, label8);
    add(QStringLiteral("归还/支付总额："), EditTotal);
    add(QStringLiteral("归还/支付利息："), EditGHLX, label7);
    add(QStringLiteral("归还/支付本金："), EditGHBJ);
    grid->addWidget(reference, row++, 0, 1, 3);
    grid->addLayout(buttons.row, row, 0, 1, 3);

    // A new date recomputes the reference and overwrites any interest typed before.
    connect(dtRec, &QDateEdit::dateChanged, this, [this] { CalcHisLX(); });
    connect(EditTotal, &QLineEdit::editingFinished, this, &TfrmTQGHEdit::totalOrInterestLeft);
    connect(EditGHLX, &QLineEdit::editingFinished, this, &TfrmTQGHEdit::totalOrInterestLeft);
    connect(EditGHBJ, &QLineEdit::editingFinished, this, &TfrmTQGHEdit::principalLeft);
    // confirmButtons leaves ok unwired; it goes through confirm so the checks run before accept.
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmTQGHEdit::confirm);
}

void TfrmTQGHEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs after the base handler, so the reference fills the fields each time the dialog
    // appears.
    CalcHisLX();
}

void TfrmTQGHEdit::CalcHisLX() {
    // The call is qualified so that the free function runs, not this member of the same name.
    const InterestReference ref = kelvane::CalcHisLX(context_, lines_, dtRec->date(), principal_);
    MemoLX->setPlainText(ref.memo.join(QLatin1Char('\n')));
    EditGHLX->setText(moneyText(ref.interest));
    // This recomputes the principal from the unchanged total and the new interest.
    totalOrInterestLeft();
}

void TfrmTQGHEdit::totalOrInterestLeft() {
    // More principal than is left cannot be paid back: what the total holds
    // beyond it is interest.
    const double total = numberOf(EditTotal);
    double principal = total - numberOf(EditGHLX);
    // Example: remaining 5000, total 5300, interest 200 gives a principal of 5100, which exceeds
    // 5000, so it becomes 5000 and the interest becomes 300. With interest 500, the principal is
    // 4800.
    if (principal > principal_) {
        principal = principal_;
        EditGHLX->setText(moneyText(total - principal));
    }
    EditGHBJ->setText(moneyText(principal));
}

void TfrmTQGHEdit::principalLeft() {
    // Leaving the principal field changes the total, not the interest.
    EditTotal->setText(moneyText(numberOf(EditGHBJ) + numberOf(EditGHLX)));
}

void TfrmTQGHEdit::confirm() {
    if (numberOf(EditTotal) == 0) {
        prompts().message(this, kEnterPaidAmount, PromptService::Icon::Warning);
        return;
    }
    // A tolerance of half a cent lets through a principal that matches the remaining amount at two
    // decimals.
    if (numberOf(EditGHBJ) > principal_ + 0.005) {
        prompts().message(this, kPrincipalAboveRemaining, PromptService::Icon::Warning);
        return;
    }
    accept();
}

EarlyRepaymentValues TfrmTQGHEdit::values() const {
    // The values are read back from the fields' text.
    return {numberOf(EditGHBJ), numberOf(EditGHLX), dtRec->date()};
}

bool AskTQGHEdit(QWidget* parent, const EarlyRepaymentContext& context, double& principal,
                 double& interest, QDate& date, const QList<LoanLine>& lines) {
    TfrmTQGHEdit dialog(context, principal, interest, date, lines, parent);
    // On cancel, the out-parameters keep the values the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const EarlyRepaymentValues v = dialog.values();
    principal = v.principal;
    interest = v.interest;
    date = v.date;
    return true;
}

}  // namespace kelvane
