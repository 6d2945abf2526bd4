/*
 * Fills the text IOU template by plain string replacement. Each placeholder is replaced everywhere
 * it occurs, in the order of the table, with the contract's dates, rate, rate unit and amounts.
 */
#include "financing/financing_iou.h"

#include "frame/capitals.h"
#include "frame/number_format.h"

namespace kelvane {

namespace {

QString chineseDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy年MM月dd日"));
}

// Outside the six fixed units, the custom step length in days is printed instead; for example
// StepSays 20 gives "20天".
QString unitText(int llType, int stepDays) {
    static const char* const units[] = {"日", "月", "季", "年", "10日", "15日"};
    if (llType >= 0 && llType < 6)
        return QString::fromUtf8(units[llType]);
    return QString::number(stepDays) + QStringLiteral("天");
}

}  // namespace

QString financingIouText(const QString& templateText, const FinancingMain& m,
                         const QString& lenderName, double scheduledTotal) {
    QString text = templateText;
    // Amounts print as whole numbers, while the rate keeps two decimals and gets a percent sign.
    const QString whole = QStringLiteral("0");
    const std::pair<const char*, QString> values[] = {
        {"[出借人]", lenderName},
        {"[借款日期]", chineseDate(m.RZStart)},
        {"[截止日期]",
         m.RZEnd.isValid() ? chineseDate(m.RZEnd) : QStringLiteral("出借人要求归还时")},
        {"[利率]", formatNumber(m.LLRate, QStringLiteral("0.00")) + u'%'},
        {"[利率类别]", unitText(m.LLType, m.StepSays)},
        // The capitals first: "[借款金额]" is the start of its placeholder.
        {"[借款金额大写]", AmountToCapitals(m.Total)},
        {"[借款金额]", formatNumber(m.Total, whole)},
        {"[还款总额]", formatNumber(scheduledTotal, whole)},
    };
    for (const auto& [placeholder, value] : values)
        text.replace(QString::fromUtf8(placeholder), value);
    return text;
}

}  // namespace kelvane
