#include "loans/dialog_setup.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

#include "frame/process_state.h"
#include "frame/text_utils.h"

namespace kelvane {

void applyDialogFont(QWidget* window) {
    QFont f = window->font();
    f.setPointSize(state().fontSize);
    window->setFont(f);
}

void setNumberMask(QLineEdit* edit, const QString& mask) {
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? mask.size() : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point >= 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(mask.size() - point - 1);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

double numberOf(const QLineEdit* edit) {
    return NormalizeNumberText(edit->text()).toDouble();
}

}  // namespace kelvane
