#pragma once

#include <QDialog>
#include <QList>

#include <optional>

#include "ledger/ledger_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace kelvane {

// The journal dialog: our account and the counterpart's account of one money movement.
class TfrmXJLS : public QDialog {
    Q_OBJECT
  public:
    TfrmXJLS(int billType, qint64 partyId, qint64 mainId, double amount, QWidget* parent = nullptr);

    // What the operator confirmed; BankID is the chosen account.
    const XJPostRecord& record() const { return record_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pickAccount();
    void showCounterparts();
    void takeCounterpart(int row);
    void ensure();

    qint64 partyId_;
    qint64 mainId_;
    qint64 bankId_ = -1;
    XJPostRecord record_;
    QList<CounterpartAccount> history_;
    QComboBox* cmbYWType;
    QLabel* Label12;
    QLineEdit* EditBankName;
    QLineEdit* EditBankNo;
    QLineEdit* EditBankKRH;
    QLineEdit* EditTgtBankName;
    QLineEdit* EditTgtBankNo;
    QLineEdit* EditTgtBankKRH;
    QLineEdit* EditTotal;
    QLineEdit* EditDesp;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QTableWidget* gridTgtHistory;
};

// Asks for the accounts of a movement of `amount`. The journal record the operator
// confirmed (its BankID the chosen account); nullopt when not confirmed.
std::optional<XJPostRecord> AskXJLS(QWidget* parent, int billType, qint64 partyId, qint64 mainId,
                                    double amount);

}  // namespace kelvane
