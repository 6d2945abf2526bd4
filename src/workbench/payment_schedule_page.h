#pragma once

#include <QWidget>

#include "financing/batch_payment.h"
#include "financing/payment_schedule.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

class ListGrid;

// Page "利息支付日程表": the unpaid agreed payments to lenders in a date range,
// with single and batch payment confirmation and the remittance account of a line.
class PaymentSchedulePage : public QWidget {
    Q_OBJECT
  public:
    explicit PaymentSchedulePage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh4; }
    // The end date preset: today + 10 days.
    void presetRange(const QDate& today);
    void setProjects(const QStringList& projects);
    PaymentScheduleFilter filter() const;
    // Runs the query; an error leaves the list empty without a message.
    void runQuery();
    // The first showing of the page runs "本月".
    void showFirstTime();

    void payCurrent();
    void changeAccount();
    void showLender();
    // The rows a batch confirms: the selected rows in list order, else the current one.
    QVector<ScheduledPayment> chosenRows() const;
    void confirmChosen();

  private:
    void pickLender();

    QDateEdit* dtCKStartRZ = nullptr;
    QDateEdit* dtCKEndRZ = nullptr;
    QCheckBox* chkIncludeOldRZ = nullptr;
    QLineEdit* EditClientName1RZ = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QComboBox* cmbTZDirectRCB = nullptr;
    QPushButton* thisMonth_ = nullptr;
    ListGrid* DBGridEh4 = nullptr;
    bool shown_ = false;
};

}  // namespace kelvane
