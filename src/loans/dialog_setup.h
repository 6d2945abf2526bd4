#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvane {

// A number input mask of nines with an optional point ("99999999.99"): up to
// that many digits before and after the point, digits and point only.
void setNumberMask(QLineEdit* edit, const QString& mask);

// Reads a number input as the program reads masked number text.
double numberOf(const QLineEdit* edit);

// A label the dialog rewrites, named for callers and tests.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = QString());

// The confirm (cmdEnsure, the default button) and cancel (cmdCancel, rejects)
// buttons at the right end of a row.
struct ConfirmButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
ConfirmButtons confirmButtons(QDialog* dialog,
                              const QString& okCaption = QStringLiteral("确认(&E)"),
                              const QString& cancelCaption = QStringLiteral("取消(&X)"));

}  // namespace kelvane
