#include "loans/input_float_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/number_format.h"
#include "loans/dialog_setup.h"

namespace kelvane {

TfrmInputAFloat::TfrmInputAFloat(const QString& caption, const QString& mask, double value,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmInputAFloat"));
    setWindowTitle(caption);
    applyDialogFont(this);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label1"));
    EditFloat = new QLineEdit(formatNumber(value, QStringLiteral("0.00")), this);
    EditFloat->setObjectName(QStringLiteral("EditFloat"));
    setNumberMask(EditFloat, mask);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("cmdEnsure"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(EditFloat);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double TfrmInputAFloat::value() const {
    return numberOf(EditFloat);
}

bool InputAFloat(QWidget* parent, const QString& caption, const QString& mask, double& value) {
    TfrmInputAFloat dialog(caption, mask, value, parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    value = dialog.value();
    return confirmed;
}

}  // namespace kelvane
