/*
 * Event filter that turns Return or Enter into a move along the Tab order. installOn makes one
 * filter parented to the form, so it lives as long as the form. It installs the filter on each
 * input present at that moment; inputs added later are not filtered. eventFilter decides, for each
 * key press, whether to consume it.
 */
#include "frame/enter_moves_focus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kelvane {

namespace {

bool isMultiLine(const QObject* o) {
    return qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o);
}

bool isSingleLine(const QObject* o) {
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QComboBox*>(o);
}

}  // namespace

EnterMovesFocus::EnterMovesFocus(QWidget* form) : QObject(form), form_(form) {}

void EnterMovesFocus::installOn(QWidget* form) {
    auto* filter = new EnterMovesFocus(form);
    // findChildren searches recursively, so inputs nested in group boxes and panels are included.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (isSingleLine(w) || isMultiLine(w))
            w->installEventFilter(filter);
    }
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    // In a multi-line editor, plain Enter passes through and inserts a line break.
    if (isMultiLine(watched) && !ctrl)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // The line edit inside an editable combo box stands for the combo box.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()))
        w = combo;
    // Focus moves in the form's tab order, as Tab would move it.
    QWidget* next = w->nextInFocusChain();
    // Skips disabled, hidden and non-tab-focus widgets and anything outside the form. The walk
    // stops on coming back to w, which leaves the focus where it is.
    while (next && next != w &&
           (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) ||
            !form_->isAncestorOf(next)))
        next = next->nextInFocusChain();
    if (next && next != w)
        next->setFocus(Qt::TabFocusReason);
    // The key is consumed even when no next widget was found, so Enter never reaches the input
    // itself.
    return true;
}

}  // namespace kelvane
