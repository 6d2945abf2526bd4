#pragma once

#include <QDialog>
#include <QList>

#include "ledger/ledger_records.h"

class QLineEdit;
class QTableWidget;

namespace kelvane {

// Chooses the account a payment to a lender is remitted to.
class TfrmSetHKBankNo : public QDialog {
    Q_OBJECT
  public:
    TfrmSetHKBankNo(qint64 lenderId, QWidget* parent = nullptr);

    CounterpartAccount account() const;

  private:
    void takeRow();
    void ensure();

    QList<CounterpartAccount> used_;
    QTableWidget* DBGridEh1;
    QLineEdit* EditBank;
    QLineEdit* EditKHR;
    QLineEdit* EditBankNo;
};

// "调整汇款帐号": asks for a new remittance account of the lender's schedule line
// lineId and stores it in that line at once. True when the line was changed; a
// store failure shows "存储数据发生错误！".
bool ChangeRemittanceAccount(QWidget* parent, qint64 lineId, qint64 lenderId,
                             CounterpartAccount* stored = nullptr);

}  // namespace kelvane
