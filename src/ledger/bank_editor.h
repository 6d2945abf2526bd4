#pragma once

#include <QDialog>

#include <optional>

#include "ledger/ledger_records.h"

class QComboBox;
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
    qint64 bankId() const { return bank_.ID; }

  private:
    void ensure();

    TBank bank_;
    QLineEdit* EditBankName;
    QLineEdit* EditBankNo;
    QLineEdit* EditKHRName;
    QComboBox* cmbUseStu;
};

// Opens the account editor; the account's ID when the operator saved.
std::optional<qint64> EditABank(QWidget* parent, qint64 id);

}  // namespace kelvane
