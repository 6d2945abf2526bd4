#pragma once

#include <QList>

#include "loans/loan_records.h"

namespace kelvane {

// The loan's running totals as the editor shows them.
struct LoanTotals {
    double due = 0;     // YingHTotal: all lines' PayTotal + YCGHLX + OutTimeCust
    double repaid = 0;  // YiHTotal: repaid lines' PayTotal + YCGHLX, partly repaid lines' GHTotal
    double waiting() const { return due - repaid; }
};

LoanTotals loanTotals(const QList<LoanLine>& lines);

// The principal a new schedule starts from: the loan amount when there is no
// line, else what the last line leaves outstanding.
double principalToSchedule(double loanTotal, const QList<LoanLine>& lines);

// What the last line leaves outstanding (0 with no line). A schedule covers the
// principal when this is below 0.01.
double unscheduledPrincipal(const QList<LoanLine>& lines);
bool coversPrincipal(const QList<LoanLine>& lines);

// True when there are lines and none of them is unpaid or partly repaid.
bool allLinesRepaid(const QList<LoanLine>& lines);

// Whether the lines settle the loan: every line repaid and the principal
// covered. A part early repayment leaves every line repaid with principal still
// to schedule, so the loan stays open.
bool settlesLoan(const QList<LoanLine>& lines);

// Sets YingHTotal and YiHTotal as a save stores them (rounded to cents, the
// value the totals row shows) and FinStu: 1 when the lines settle the loan,
// else 0 (so an undone repayment reopens it). The one place FinStu is decided.
void applyTotals(LoanContract& contract);

// Removes lines from the end while the last one is not repaid; repaid lines
// are final.
void removeUnpaidTail(QList<LoanLine>& lines);

}  // namespace kelvane
