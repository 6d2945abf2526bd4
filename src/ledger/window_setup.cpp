#include "ledger/window_setup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "frame/process_state.h"

namespace kelvane {

namespace {

class EnterMovesFocus : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = qobject_cast<QWidget*>(watched);
                if (QWidget* next = w->nextInFocusChain())
                    next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void applyLedgerFont(QWidget* window) {
    QFont f = window->font();
    f.setPointSize(state().fontSize);
    window->setFont(f);
}

void moveFocusOnEnter(QWidget* window) {
    auto* filter = new EnterMovesFocus(window);
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        // An editable combo box's own line edit is watched through the box.
        if (!qobject_cast<QComboBox*>(e->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            e->installEventFilter(filter);
    }
    for (QComboBox* c : window->findChildren<QComboBox*>())
        c->installEventFilter(filter);
    for (QDateTimeEdit* d : window->findChildren<QDateTimeEdit*>())
        d->installEventFilter(filter);
}

QLineEdit* namedEdit(QWidget* window, const char* name, int maxLength, bool readOnly) {
    auto* e = new QLineEdit(window);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QToolButton* speedButton(QWidget* window, const char* name) {
    auto* b = new QToolButton(window);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    return b;
}

QPushButton* namedButton(QWidget* window, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, window);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

}  // namespace kelvane
