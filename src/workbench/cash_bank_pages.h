#pragma once

#include <QWidget>

#include "ledger/ledger_lists.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

class ListGrid;

// "现金银行总帐/明细帐": the balance of each account, and the movements of the
// current account in a period.
class AccountLedgerPage : public QWidget {
    Q_OBJECT
  public:
    explicit AccountLedgerPage(QWidget* parent = nullptr);

    ListGrid* balances() const { return DBGridEh11; }
    ListGrid* movements() const { return DBGridEh12; }
    void presetPeriod(const QDate& today);
    // ReadyXJTotal: the balances; a failure leaves the list empty without a message.
    void ReadyXJTotal();
    // ReadyXJDetailList: the movements of an account (0: none) in the period.
    void ReadyXJDetailList(qint64 bankId);

  private:
    void followCurrentAccount();

    QDateEdit* dtBankDStart = nullptr;
    QDateEdit* dtBankDEnd = nullptr;
    ListGrid* DBGridEh11 = nullptr;
    ListGrid* DBGridEh12 = nullptr;
};

// "现金银行调帐": the manual adjustments, and the entry of new ones.
class AdjustmentsPage : public QWidget {
    Q_OBJECT
  public:
    explicit AdjustmentsPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh13; }
    void presetFilters(const QDate& today);
    AdjustmentFilter filter() const;
    // ReadyBankTZList; a failure leaves the list empty without a message.
    void ReadyBankTZList();
    void addAdjustment();
    void viewAdjustment();

  private:
    void pickAccount();

    QCheckBox* chkTZDate = nullptr;
    QDateEdit* dtTZStart = nullptr;
    QDateEdit* dtTZEnd = nullptr;
    QLineEdit* EditTZBillID = nullptr;
    QLineEdit* EditBankName = nullptr;
    QToolButton* SpeedButton22 = nullptr;
    QComboBox* cmbCWJB = nullptr;
    ListGrid* DBGridEh13 = nullptr;
};

// "现金对帐": the counterpart journal of a period.
class JournalPage : public QWidget {
    Q_OBJECT
  public:
    explicit JournalPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh15; }
    JournalFilter filter() const;
    // ReadyXJDetail; shows "读取数据库发生错误！" on a failure.
    void ReadyXJDetail();
    // The toolbar's way in: the shortcut "本月" with its query.
    void showThisMonth();

  private:
    QLineEdit* EditClientXJDetail = nullptr;
    QLineEdit* EditBillIDXJDetail = nullptr;
    QDateEdit* dtStartXJDetail = nullptr;
    QDateEdit* dtEndXJDetail = nullptr;
    QPushButton* thisMonth_ = nullptr;
    ListGrid* DBGridEh15 = nullptr;
};

}  // namespace kelvane
