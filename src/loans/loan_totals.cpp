/*
 * Derives a loan's due and repaid totals and its settled state from its schedule lines;
 * applyTotals writes these into the main record, and removeUnpaidTail trims a schedule back to its
 * last repaid line.
 */
#include "loans/loan_totals.h"

#include "frame/number_format.h"

namespace kelvane {

LoanTotals loanTotals(const QList<LoanLine>& lines) {
    LoanTotals t;
    for (const LoanLine& l : lines) {
        // OutTimeCust counts toward what is due but never toward what is repaid; a partly repaid
        // line adds only GHTotal, the amount actually paid.
        t.due += l.PayTotal + l.YCGHLX + l.OutTimeCust;
        if (l.GHStu == Repaid)
            t.repaid += l.PayTotal + l.YCGHLX;
        else if (l.GHStu == PartlyRepaid)
            t.repaid += l.GHTotal;
    }
    return t;
}

double principalToSchedule(double loanTotal, const QList<LoanLine>& lines) {
    return lines.isEmpty() ? loanTotal : unscheduledPrincipal(lines);
}

double unscheduledPrincipal(const QList<LoanLine>& lines) {
    // Only the last line is read, so the result depends on the order of the list.
    return lines.isEmpty() ? 0.0 : lines.last().BJLift - lines.last().PayBJ;
}

bool coversPrincipal(const QList<LoanLine>& lines) {
    return unscheduledPrincipal(lines) < 0.01;
}

bool allLinesRepaid(const QList<LoanLine>& lines) {
    if (lines.isEmpty())
        return false;
    for (const LoanLine& l : lines)
        if (l.GHStu == Unpaid || l.GHStu == PartlyRepaid)
            return false;
    return true;
}

bool settlesLoan(const QList<LoanLine>& lines) {
    return allLinesRepaid(lines) && coversPrincipal(lines);
}

void applyTotals(LoanContract& contract) {
    const LoanTotals t = loanTotals(contract.lines);
    contract.loan.YingHTotal = roundForDisplay(t.due, 2);
    contract.loan.YiHTotal = roundForDisplay(t.repaid, 2);
    contract.loan.FinStu = settlesLoan(contract.lines) ? 1 : 0;
}

void removeUnpaidTail(QList<LoanLine>& lines) {
    while (!lines.isEmpty() && lines.last().GHStu != Repaid)
        lines.removeLast();
}

}  // namespace kelvane
