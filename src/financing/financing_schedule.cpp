#include "financing/financing_schedule.h"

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

QString settlementDayQuestion(int day) {
    return QStringLiteral("您指定了 [月支付结算日]=%1号，是否按结算日自动生成约定？").arg(day);
}

}  // namespace kelvane
