/*
 * Computes simple interest for one period from a principal, a rate unit, a span of days and an
 * InterestBasis. Both public functions first choose the principal basis and then multiply it by
 * interestFactor, which decides between charging by the day and charging whole periods. They
 * differ in how days are counted, in how the basis is applied, and in the tier hint.
 */
#include "loans/interest.h"

#include <cmath>

#include "frame/number_format.h"
#include "loans/loan_records.h"

namespace kelvane {

namespace {

// Interest per unit of principal for d days at `rate` percent per unit. Short
// periods are charged by the day; longer ones by whole periods unless the
// parameters ask for actual days. The short-period test is strict for month,
// quarter and year but not for the short units, as the program always did.
double interestFactor(int unit, double d, double rate, int stepDays, int monthLXType) {
    double length = 0;
    bool strict = true;
    switch (unit) {
        case UnitDay:
            return rate * d / 100;
        case UnitMonth:
            length = 30;
            break;
        case UnitQuarter:
            length = 90;
            break;
        case UnitYear:
            length = 365;
            break;
        case UnitTenDays:
            length = 10;
            strict = false;
            break;
        case UnitFifteenDays:
            length = 15;
            strict = false;
            break;
        case UnitCustom:
            if (stepDays == 0)
                return 0;
            length = stepDays;
            strict = false;
            break;
        default:
            return 0;
    }
    const double periods = d / length;
    // Example: 27 days by month is 0.9 periods, not below 0.9, so a whole month is charged. 9 days
    // of a ten-day unit is also 0.9 periods, but for that unit it counts as short and is charged
    // by the day.
    const bool shortPeriod = strict ? periods < 0.9 : periods <= 0.9;
    if (shortPeriod || monthLXType == 1)
        return rate / length * d / 100;
    // Example: a rate of 2 by month over 50 days is 1.67 periods, rounded to 2, giving a factor of
    // 0.04. Over 20 days it is 0.67 periods, short, so the factor is 2 / 30 × 20 / 100.
    return rate * roundHalfEven(periods) / 100;
}

double wholePart(double x) {
    return std::trunc(x);
}

}  // namespace

double tieredPrincipal(double principal, double loanTotal) {
    const double w = wholePart(loanTotal);
    double tier = 100000000;
    // Example: a loan of 250000 is below 1000000, so the tier is 100000, and a principal of 123456
    // becomes 200000. Loan amounts of 100000000 or more keep the tier 100000000.
    if (w < 100000)
        tier = 10000;
    else if (w < 1000000)
        tier = 100000;
    else if (w < 10000000)
        tier = 1000000;
    else if (w < 100000000)
        tier = 10000000;
    const double r = roundHalfEven(principal);
    if (std::fmod(r, tier) == 0)
        return principal;
    return (std::floor(r / tier) + 1) * tier;
}

double GetLX(int unit, double principal, const QDate& start, const QDate& end, double rate,
             const InterestBasis& basis) {
    double p = principal;
    if (basis.FDJX == 1) {
        p = tieredPrincipal(principal, basis.loanTotal);
        // Capped at the loan amount: with a loan of 250000, a principal of 230000 tiers to 300000
        // and then falls back to 250000.
        if (p > basis.loanTotal)
            p = basis.loanTotal;
    } else if (basis.FDJX == 2) {
        p = wholePart(basis.loanTotal);
    }
    const double d = double(start.daysTo(end));
    return p * interestFactor(unit, d, rate, basis.stepDays, basis.monthLXType);
}

double GetLXLineEditor(int unit, double principal, const QDateTime& start, const QDateTime& end,
                       double rate, const InterestBasis& basis, QString* tierHint) {
    double p = principal;
    if (basis.FDJX == 1) {
        p = tieredPrincipal(principal, basis.loanTotal);
        if (tierHint)
            *tierHint = QStringLiteral("分段计息，依据原始本金：") +
                        QString::number(qint64(wholePart(basis.loanTotal))) +
                        QStringLiteral(" 本分段本金：") + QString::number(qint64(wholePart(p)));
    }
    // Days are truncated, so 1.5 days between the two moments count as one day.
    const double d = wholePart(double(start.msecsTo(end)) / 86400000.0);
    return p * interestFactor(unit, d, rate, basis.stepDays, basis.monthLXType);
}

}  // namespace kelvane
