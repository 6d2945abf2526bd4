#pragma once

#include "loans/loan_records.h"
#include "loans/schedule.h"

namespace kelvane::test {

// The loan of the worked examples: 3000 from 2024-01-10 to 2024-04-10 at 2 % a month.
inline LoanTerms exampleLoan() {
    LoanTerms t;
    t.JDStart = QDate(2024, 1, 10);
    t.JDEnd = QDate(2024, 4, 10);
    t.Total = 3000;
    t.LLType = UnitMonth;
    t.LLRate = 2;
    return t;
}

// A schedule line with its dues; a repaid line has received them in full.
inline LoanLine loanLine(const QDate& date, double bjLift, double payBJ, double payLX,
                         int ghStu = Unpaid) {
    LoanLine l;
    l.YDDate = date;
    l.GHDate = date.startOfDay();
    l.BJLift = bjLift;
    l.PayBJ = payBJ;
    l.PayLX = payLX;
    l.PayTotal = payBJ + payLX;
    l.GHStu = ghStu;
    if (ghStu == Repaid) {
        l.GHTotal = l.PayTotal;
        l.GHBJ = payBJ;
        l.GHLX = payLX;
    }
    return l;
}

// A year's loan of 120000 in twelve monthly lines, the first three repaid.
inline LoanContract yearLoan(qint64 clientId) {
    LoanContract c;
    c.loan.BillID = QStringLiteral("D001");
    c.loan.ClientID = clientId;
    c.loan.Total = 120000;
    c.loan.JDStart = QDate(2024, 1, 10);
    c.loan.JDEnd = QDate(2025, 1, 10);
    c.loan.CheckStu = 1;
    for (int i = 1; i <= 12; ++i) {
        LoanLine l = loanLine(c.loan.JDStart.addMonths(i), 120000 - 10000 * (i - 1), 10000, 1800,
                              i <= 3 ? Repaid : Unpaid);
        l.SortIdx = i;
        c.lines << l;
    }
    return c;
}

}  // namespace kelvane::test
