#pragma once

#include <QDialog>

namespace kelvane {

// "向导图": the chart of the business flow; a click on a box opens its help
// page or tells what to do. Esc closes it.
class TfrmGuide : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGuide(QWidget* parent = nullptr);

    // What a click on the region does.
    void clickRegion(int number);
};

// Shows the guide modally over its parent without waiting for it to close (it
// gives no result), so the first start's own steps go on behind it.
TfrmGuide* OpenGuide(QWidget* parent);

}  // namespace kelvane
