#pragma once

#include "financing/financing_records.h"
#include "loans/schedule.h"

namespace kelvane {

// The payment schedules of financing contracts are built by the loan schedule
// methods under the financing rules: one-off terms measured from 28, 90 and 360
// days, the in-advance interest line dated on the financing date, periodic
// interest stepped from the base date with an optional settlement day (JSDay1)
// and the last instalment on the maturity date, and equal principal counted from
// the financing date itself. Interest is the loan rule on the remaining
// principal with the contract's own custom period.
ScheduleRules financingScheduleRules(int settlementDay, bool hasMaturity);

// The contract's terms as the schedule methods and the interest rule read
// them; a contract without maturity runs to its financing date.
LoanTerms financingTerms(const FinancingMain& contract, int monthLXType);

// "清除所有未归还约定（除第一1条未归还记录）": every line not fully paid goes,
// except the first such line.
void removeOpenLinesButFirst(QList<FinancingLine>& lines);

// The clearing question of the financing editor (without the loan's note on
// mixing interest in advance and in arrears).
inline const QString kClearUnpaidFinancingQuestion = QStringLiteral("未归还的约定，是否清除掉？");

// The settlement-day question of periodic interest.
QString settlementDayQuestion(int day);

}  // namespace kelvane
