#pragma once

#include <QDialog>

#include "loans/loan_records.h"

class QComboBox;
class QLineEdit;

namespace kelvane {

// "新增/修改借款人/担保人信息": one co-borrower or guarantor of a loan.
class TfrmEditADKUser : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditADKUser(QWidget* parent = nullptr);
    // Starts the inputs from a row (changing it).
    void showParty(const LoanParty& party);
    // The row as confirmed.
    const LoanParty& party() const { return party_; }

  private:
    void ensure();

    LoanParty party_;
    QComboBox* cmbUType = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditSFCode = nullptr;
    QLineEdit* EditTele = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditCompany = nullptr;
};

// Mode 0 adds a row to the list, mode 1 changes row `row`; true when confirmed.
bool EditADKUser(QWidget* parent, QList<LoanParty>& parties, int mode, int row = -1);

}  // namespace kelvane
