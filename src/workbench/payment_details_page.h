#pragma once

#include <QWidget>

#include "financing/payment_schedule.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace kelvane {

class ListGrid;

// Page "支付明细": the payments made to lenders in a date range with the
// commission on the interest paid.
class PaymentDetailsPage : public QWidget {
    Q_OBJECT
  public:
    explicit PaymentDetailsPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh9; }
    void presetRange(const QDate& today);
    void setHandlers(const QStringList& handlers);
    PaymentDetailsFilter filter() const;
    // Runs the query; an error leaves the list empty without a message.
    void runQuery();
    // The first showing of the page runs the query.
    void showFirstTime();

  private:
    void pickLender();
    void openCurrent();

    QDateEdit* dtStartZFMX = nullptr;
    QDateEdit* dtEndZFMX = nullptr;
    QLineEdit* EditClientName7RZ = nullptr;
    QToolButton* SpeedButton18 = nullptr;
    QComboBox* cmbYWJB7 = nullptr;
    QComboBox* cmbPayStu = nullptr;
    ListGrid* DBGridEh9 = nullptr;
    bool shown_ = false;
};

}  // namespace kelvane
