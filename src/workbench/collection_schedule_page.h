#pragma once

#include <QWidget>

#include "grid/list_grid_model.h"
#include "loans/collection_queries.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

class ListGrid;

// Page "催款日程表": the open lines of a date range to chase, with repayment
// entry, follow-up notes and reminder gathering.
class CollectionSchedulePage : public QWidget {
    Q_OBJECT
  public:
    explicit CollectionSchedulePage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh1; }
    // The end date preset: today + the reminder lead time.
    void presetRange(const QDate& today, int leadDays);
    CollectionFilter filter() const;
    // Runs the query; an error leaves the list empty without a message.
    void runQuery();
    // The first showing of the page runs "本月".
    void showFirstTime();

    void repayCurrent();
    void noteCurrent();
    // The reminder recipients of the list in its current order.
    QStringList reminderRecipients() const;
    void sendReminders();

  private:
    void pickClient();

    QDateEdit* dtCKStart = nullptr;
    QDateEdit* dtCKEnd = nullptr;
    QLineEdit* EditClientName1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QCheckBox* chkIncludeOld = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* thisMonth_ = nullptr;
    ListGrid* DBGridEh1 = nullptr;
    bool shown_ = false;
};

// Colours of a collection row: lines already overdue in red, partly repaid
// lines on the light background the loan's line grid gives them.
RowColours collectionRowColours(const QVariant& overdueDays, const QVariant& ghStu);

}  // namespace kelvane
