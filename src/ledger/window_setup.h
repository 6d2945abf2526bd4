#pragma once

#include "frame/window_font.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvane {

// Controls named as the windows' callers and tests know them.
QLineEdit* namedEdit(QWidget* window, const char* name, int maxLength = 32767,
                     bool readOnly = false);
QToolButton* speedButton(QWidget* window, const char* name);
// A push button that Enter in an input does not press.
QPushButton* namedButton(QWidget* window, const char* name, const QString& caption);
// The buttons at the right end of a row.
QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons);

}  // namespace kelvane
