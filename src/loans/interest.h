#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvane {

// What the interest of a period depends on besides the period itself.
struct InterestBasis {
    int FDJX = 0;          // principal basis: 0 remaining, 1 tiered, 2 whole loan amount
    double loanTotal = 0;  // T, the loan amount
    int stepDays = 0;      // N, the custom period in days (unit 6)
    int monthLXType = 0;   // 0 whole periods, 1 actual days
};

// Interest of one period, simple interest, unrounded: the loan editor's version
// used by schedule generation and early repayment. Days are the difference of
// the two whole dates. Callers honouring "first day counts" pass start - 1 day.
// A custom unit with N = 0 has no period length; it yields 0 (callers refuse
// such a loan before calling).
double GetLX(int unit, double principal, const QDate& start, const QDate& end, double rate,
             const InterestBasis& basis);

// The line editor's version: days are the whole part of (end - start), the
// tiered basis is not capped at the loan amount, the whole-amount basis is not
// applied, and N is the schedule state's StepDays (given in basis.stepDays).
// For the tiered basis *tierHint receives the text the line editor shows.
double GetLXLineEditor(int unit, double principal, const QDateTime& start, const QDateTime& end,
                       double rate, const InterestBasis& basis, QString* tierHint = nullptr);

// The tiered principal: principal rounded up to the next multiple of the tier
// of the loan amount (unchanged when already a multiple).
double tieredPrincipal(double principal, double loanTotal);

}  // namespace kelvane
