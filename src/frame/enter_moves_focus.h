#pragma once

#include <QObject>

class QWidget;

namespace kelvane {

// Makes Enter move the focus to the next input of a form: in a single-line input
// always, in a multi-line input only with Ctrl held (plain Enter still breaks the
// line there). Install it once on a form after its inputs exist.
class EnterMovesFocus : public QObject {
    Q_OBJECT
  public:
    // Installs a filter owned by the form on every input the form holds.
    static void installOn(QWidget* form);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit EnterMovesFocus(QWidget* form);
    QWidget* form_;
};

}  // namespace kelvane
