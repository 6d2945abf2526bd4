#pragma once

#include <QDialog>

#include "ledger/ledger_records.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kelvane {

// Editor of one of the business's accounts.
class TfrmJKBankEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmJKBankEdit(QWidget* parent = nullptr);

    // Reads the account (−1 or a missing key: a new one); shows
    // "读取本地数据发生错误！" and returns false on a read failure.
    bool load(qint64 id);

  private:
    void ensure();

    TBank bank_;
    QLabel* lblTitle;
    QLineEdit* EditBankName;
    QLineEdit* EditBankNo;
    QLineEdit* EditKHRName;
    QComboBox* cmbUseStu;
};

// Opens the account editor; true when the operator saved.
bool EditABank(QWidget* parent, qint64 id);

}  // namespace kelvane
