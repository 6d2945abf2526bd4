#pragma once

#include <QDialog>

#include "ledger/ledger_records.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

// Editor of a manual account adjustment; a saved adjustment opens read-only.
class TfrmBankTZEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmBankTZEdit(QWidget* parent = nullptr);

    // Reads the adjustment (−1 or a missing key: a new one with a proposed number);
    // shows "读取本地数据发生错误！" and returns false on a read failure.
    bool load(qint64 id);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pickAccount();
    void save();

    qint64 bankId_ = -1;
    QLineEdit* EditBillID;
    QDateTimeEdit* dtRec;
    QLineEdit* EditBankName;
    QLineEdit* EditBankNo;
    QLineEdit* EditKHRName;
    QLineEdit* EditTotal;
    QLineEdit* EditDesp;
    QComboBox* cmbYWJB;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* cmdSave;
};

// Opens the adjustment editor; true when the operator saved a new adjustment.
bool EditABankTZ(QWidget* parent, qint64 id);

}  // namespace kelvane
