/*
 * Creates named controls and a right-aligned button row for the ledger windows; each control is
 * parented to the window it is made for, so it is deleted along with that window.
 */
#include "ledger/window_setup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>


namespace kelvane {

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
    // The row has no parent, so the caller must add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    // The stretch comes before the buttons, so it takes up the spare width and pushes them to the
    // right.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

}  // namespace kelvane
