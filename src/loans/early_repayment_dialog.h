#pragma once

#include <QDialog>

#include "loans/early_repayment.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvane {

// "提前归还/支付确认": the principal and interest paid early, with a day-by-day
// interest reference. Shared by the loan and financing editors.
inline const QString kPrincipalAboveRemaining =
    QStringLiteral("归还/支付本金不能大于剩余应归还/支付本金！");

class TfrmTQGHEdit : public QDialog {
    Q_OBJECT
  public:
    // principal: remaining principal; interest: proposed interest; lines: the
    // lines the reference runs over, in order.
    TfrmTQGHEdit(const EarlyRepaymentContext& context, double principal, double interest,
                 const QDate& date, const QList<LoanLine>& lines, QWidget* parent = nullptr);

    EarlyRepaymentValues values() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CalcHisLX();
    void totalOrInterestLeft();
    void principalLeft();
    void confirm();

    EarlyRepaymentContext context_;
    double principal_ = 0;
    QList<LoanLine> lines_;
    QLineEdit* EditTotal = nullptr;
    QLineEdit* EditGHLX = nullptr;
    QLineEdit* EditGHBJ = nullptr;
    QDateEdit* dtRec = nullptr;
    QPlainTextEdit* MemoLX = nullptr;
};

// Shows TfrmTQGHEdit modally; true when confirmed, with the principal, interest
// and date to book.
bool AskTQGHEdit(QWidget* parent, const EarlyRepaymentContext& context, double& principal,
                 double& interest, QDate& date, const QList<LoanLine>& lines);

}  // namespace kelvane
