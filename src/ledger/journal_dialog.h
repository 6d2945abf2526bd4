#pragma once

#include <QDialog>
#include <QList>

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

    qint64 chosenBankId() const { return bankId_; }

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

// Asks for the accounts of a movement. True when confirmed: then state().XJPostRec
// holds the dialog's values and bankId the chosen account; else bankId is −1.
bool AskXJLS(QWidget* parent, int billType, qint64 partyId, qint64 mainId, qint64* bankId,
             double amount);

}  // namespace kelvane
