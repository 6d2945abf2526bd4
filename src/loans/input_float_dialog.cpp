/*
 * Asks for one number in a modal dialog. The caption titles the dialog and labels the field, the
 * mask limits what EditFloat accepts, and the starting value is shown as money text.
 */
#include "loans/input_float_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/number_format.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmInputAFloat::TfrmInputAFloat(const QString& caption, const QString& mask, double value,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmInputAFloat"));
    setWindowTitle(caption);
    applyProgramFont(this);
    auto* label = namedLabel(this, "Label1", caption);
    EditFloat = new QLineEdit(moneyText(value), this);
    EditFloat->setObjectName(QStringLiteral("EditFloat"));
    setNumberMask(EditFloat, mask);
    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("确认"), QStringLiteral("取消"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(EditFloat);
    column->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
}

double TfrmInputAFloat::value() const {
    return numberOf(EditFloat);
}

bool InputAFloat(QWidget* parent, const QString& caption, const QString& mask, double& value) {
    TfrmInputAFloat dialog(caption, mask, value, parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // value is overwritten with the field's number even when the dialog is cancelled, so callers
    // must test the result before using it.
    value = dialog.value();
    return confirmed;
}

}  // namespace kelvane
