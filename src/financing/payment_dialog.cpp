/*
 * Shows the principal and interest due for one period, the amount already paid and the rest still
 * owed. It asks for the amount actually paid, its date and a remark. InputRZZF runs the dialog and
 * returns these as a FinancingPayment, or nothing when it is cancelled.
 */
#include "financing/payment_dialog.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Two decimals for every amount shown, and for the text EditTotal starts with.
QString amount(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

// Outstanding is principal plus interest less what was paid: 1000 + 50 - 300 gives 750, which is
// also the default amount paid.
TfrmRZZFEn::TfrmRZZFEn(double payBJ, double payLX, double paid, QWidget* parent)
    : QDialog(parent), outstanding_(payBJ + payLX - paid) {
    setObjectName(QStringLiteral("TfrmRZZFEn"));
    setWindowTitle(QStringLiteral("融资利息本金支付确认"));
    applyProgramFont(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("本期应归还本金："), new QLabel(amount(payBJ), this));
    form->addRow(QStringLiteral("本期应归还利息："), new QLabel(amount(payLX), this));
    form->addRow(QStringLiteral("已还金额："), new QLabel(amount(paid), this));
    auto* due = new QLabel(amount(outstanding_), this);
    due->setStyleSheet(QStringLiteral("color: red"));
    auto* dueLabel = new QLabel(QStringLiteral("本次应归还金额合计（本金+利息-已还）："), this);
    dueLabel->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(dueLabel, due);
    EditTotal = namedEdit(this, QStringLiteral("EditTotal"));
    setNumberMask(EditTotal, QStringLiteral("999999999999.99"));
    EditTotal->setText(amount(outstanding_));
    dtGHDate = namedDateEdit(this, QStringLiteral("dtGHDate"));
    dtGHDate->setDate(QDate::currentDate());
    EditDesp = namedEdit(this, QStringLiteral("EditDesp"), 50);
    form->addRow(QStringLiteral("本次实际归还金额："), EditTotal);
    form->addRow(QStringLiteral("实际归还日期："), dtGHDate);
    form->addRow(QStringLiteral("备注说明："), EditDesp);
    const ConfirmButtons buttons = confirmButtons(this);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmRZZFEn::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    keepWithinScreen(this);
}

// An amount below what is outstanding is asked about and, if confirmed, accepted as a partial
// payment; an equal or larger amount is accepted without a question. Declining keeps the dialog
// open.
void TfrmRZZFEn::confirm() {
    if (numberOf(EditTotal) < outstanding_ &&
        !prompts().question(this,
                            QStringLiteral("应归还总额为：") + amount(outstanding_) +
                                QStringLiteral("\r归还金额不足，将确认为部分归还，是否继续？")))
        return;
    accept();
}

// Read from the inputs after the dialog has closed, with numberOf turning the amount text into a
// number.
FinancingPayment TfrmRZZFEn::payment() const {
    return {numberOf(EditTotal), dtGHDate->date(), EditDesp->text()};
}

std::optional<FinancingPayment> InputRZZF(QWidget* parent, double payBJ, double payLX,
                                          double paid) {
    TfrmRZZFEn dialog(payBJ, payLX, paid, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.payment();
}

}  // namespace kelvane
