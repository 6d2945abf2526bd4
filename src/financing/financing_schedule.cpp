/*
 * Adapts the loan schedule machinery to financing contracts: it supplies the financing rule set
 * and the terms as the schedule reads them. It also trims open lines before the schedule is
 * rebuilt, and formats the settlement-day question.
 */
#include "financing/financing_schedule.h"

#include <utility>

namespace kelvane {

ScheduleRules financingScheduleRules(int settlementDay, bool hasMaturity) {
    ScheduleRules r;
    r.shortestMonthTerm = 28;
    r.shortestQuarterTerm = 90;
    r.shortestYearTerm = 360;
    r.interestLineOnStartDate = true;
    r.periodicStepsFromBase = true;
    r.equalPrincipalFromStartDate = true;
    r.settlementDay = settlementDay;
    r.hasMaturity = hasMaturity;
    return r;
}

LoanTerms financingTerms(const FinancingMain& m, int monthLXType) {
    LoanTerms t;
    t.JDStart = m.RZStart;
    // Without maturity the term ends on the financing date itself.
    t.JDEnd = m.RZEnd.isValid() ? m.RZEnd : m.RZStart;
    t.Total = m.Total;
    t.LLType = m.LLType;
    t.LLRate = m.LLRate;
    t.StepSays = m.StepSays;
    // Only the stored value 1 turns SRJX on.
    t.SRJX = m.SRJX == 1;
    t.monthLXType = monthLXType;
    return t;
}

void removeOpenLinesButFirst(QList<FinancingLine>& lines) {
    bool firstKept = false;
    // Repaid lines always stay; the first other line sees false and keeps itself, and every later
    // one sees true and goes. For example, repaid, partly paid, unpaid, unpaid keeps the first
    // two.
    lines.removeIf([&](const FinancingLine& l) {
        if (l.GHStu == Repaid)
            return false;
        return std::exchange(firstKept, true);
    });
}

QString settlementDayQuestion(int day) {
    return QStringLiteral("您指定了 [月支付结算日]=%1号，是否按结算日自动生成约定？").arg(day);
}

}  // namespace kelvane
