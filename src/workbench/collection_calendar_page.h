#pragma once

#include <QWidget>

#include "loans/collection_calendar.h"

class QComboBox;
class QMenu;
class QTableWidget;

namespace kelvane {

// Page "催款日程": a month of 14 × 7 cells, each weekday a day-number column and
// a column with what falls due that day; a click on a day's dues offers its
// lines for repayment entry.
class CollectionCalendarPage : public QWidget {
    Q_OBJECT
  public:
    explicit CollectionCalendarPage(QWidget* parent = nullptr);

    QTableWidget* grid() const { return Grid; }
    const CalendarMonth& month() const { return month_; }
    // The year and month lists around `today`, set to its month.
    void presetMonth(const QDate& today);
    void rebuild();
    void previousMonth();
    void nextMonth();
    void thisMonth();
    // The menu a click on an info cell opens: one entry per line due that day;
    // null when the cell holds nothing.
    QMenu* dueMenu(int row, int column);

  protected:
    // The cells follow the size of the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setMonth(int year, int month);
    void fitCells();
    void clearCells();
    void openLine(qint64 loanId);

    QComboBox* cmbYear = nullptr;
    QComboBox* cmbMonth = nullptr;
    QTableWidget* Grid = nullptr;
    CalendarMonth month_;
};

}  // namespace kelvane
