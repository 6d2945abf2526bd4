/*
 * Provides small Qt helpers that the loan dialogs use to build masked number inputs, named labels
 * and their confirm/cancel button row.
 */
#include "loans/dialog_setup.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "frame/number_format.h"
#include "frame/text_utils.h"

namespace kelvane {

void setNumberMask(QLineEdit* edit, const QString& mask) {
    // Example: "99999999.99" has its point at index 8, giving \d{0,8}(\.\d{0,2})?; a mask without
    // a point gives only \d{0,n}, with n its length.
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? mask.size() : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point >= 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(mask.size() - point - 1);
    // The validator is parented to the edit, so it is deleted with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

double numberOf(const QLineEdit* edit) {
    return NormalizeNumberText(edit->text()).toDouble();
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

ConfirmButtons confirmButtons(QDialog* dialog, const QString& okCaption,
                              const QString& cancelCaption) {
    ConfirmButtons b;
    b.ok = new QPushButton(okCaption, dialog);
    b.ok->setObjectName(QStringLiteral("cmdEnsure"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelCaption, dialog);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only cancel is wired here; the caller connects ok to its own checks.
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent; the caller must add it to a layout, which then owns it.
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

}  // namespace kelvane
