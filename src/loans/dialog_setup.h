#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace kelvane {

// Font size of the loan dialogs, from the program's font mode.
void applyDialogFont(QWidget* window);

// A number input mask of nines with an optional point ("99999999.99"): up to
// that many digits before and after the point, digits and point only.
void setNumberMask(QLineEdit* edit, const QString& mask);

// Reads a number input as the program reads masked number text.
double numberOf(const QLineEdit* edit);

}  // namespace kelvane
