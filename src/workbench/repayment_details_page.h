#pragma once

#include <QWidget>

#include "loans/collection_queries.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace kelvane {

class ListGrid;

// Page "回款明细": repayments received in a date range with the commissions
// they earn.
class RepaymentDetailsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RepaymentDetailsPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh8; }
    void presetRange(const QDate& today);
    void setPickLists(const QStringList& handlers, const QStringList& agents);
    RepaymentDetailsFilter filter() const;
    // Runs the query; an error leaves the list empty without a message.
    void runQuery();
    // The first showing of the page runs the query.
    void showFirstTime();

  private:
    void pickClient();
    void openCurrent();

    QDateEdit* dtGHStart = nullptr;
    QDateEdit* dtGHEnd = nullptr;
    QLineEdit* EditClientName6 = nullptr;
    QToolButton* SpeedButton14 = nullptr;
    QComboBox* cmbYWJB6 = nullptr;
    QComboBox* cmbDLR6 = nullptr;
    QComboBox* cmbGHStu = nullptr;
    ListGrid* DBGridEh8 = nullptr;
    bool shown_ = false;
};

}  // namespace kelvane
