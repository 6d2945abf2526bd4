#pragma once

#include <QWidget>

#include <functional>

#include "guidance/due_items.h"

class QLabel;

namespace kelvane {

// "当日事务提醒": the counts of the lines falling due, in the screen's
// bottom-right corner, above other windows until clicked away.
class TfrmHint : public QWidget {
    Q_OBJECT
  public:
    // viewSchedule runs on "查看日程" before the hint closes.
    TfrmHint(const DueItemCounts& counts, std::function<void()> viewSchedule,
             QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    QLabel* lblWarn = nullptr;
};

// Counts the due lines as of today and shows the hint without waiting (it goes
// with its owner); false, and nothing shown, when the counts cannot be read.
bool ShowDueItemsHint(QWidget* owner, std::function<void()> viewSchedule);

}  // namespace kelvane
