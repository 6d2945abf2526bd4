#pragma once

#include <QDialog>

#include "loans/repayment.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelvane {

// "贷款归还确认": the amount received now on one line, full or partial.
class TfrmDKGHEn : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDKGHEn(const RepaymentDue& due, QWidget* parent = nullptr);

    RepaymentEntry entry() const;

  private:
    void feeChanged();
    void amountChanged();
    void confirm();
    double fee() const;
    double amount() const;

    RepaymentDue due_;
    double amountDue_ = 0;
    QLabel* lblYHTotal = nullptr;
    QLineEdit* EditOutTimeCust = nullptr;
    QLineEdit* EditTotal = nullptr;
    QRadioButton* rbBB = nullptr;
    QRadioButton* rbBF = nullptr;
    QDateTimeEdit* dtGHDate = nullptr;
};

// Shows TfrmDKGHEn modally; true when confirmed, with the entry.
bool AskDKGHEn(QWidget* parent, const RepaymentDue& due, RepaymentEntry& entry);

}  // namespace kelvane
