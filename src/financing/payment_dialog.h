#pragma once

#include <QDialog>

#include <optional>

#include "financing/financing_operations.h"

class QDateEdit;
class QLineEdit;

namespace kelvane {

// "融资利息本金支付确认": the amount, date and remark of one payment to a lender.
class TfrmRZZFEn : public QDialog {
    Q_OBJECT
  public:
    TfrmRZZFEn(double payBJ, double payLX, double paid, QWidget* parent = nullptr);

    // "确认(&E)": a short amount is confirmed as a partial payment after asking.
    void confirm();
    FinancingPayment payment() const;

  private:
    double outstanding_;
    QLineEdit* EditTotal = nullptr;
    QDateEdit* dtGHDate = nullptr;
    QLineEdit* EditDesp = nullptr;
};

// Shows the dialog for a line's dues; the payment when confirmed.
std::optional<FinancingPayment> InputRZZF(QWidget* parent, double payBJ, double payLX, double paid);

}  // namespace kelvane
