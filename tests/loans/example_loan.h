#pragma once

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

}  // namespace kelvane::test
