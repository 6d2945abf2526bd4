#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "loans/loan_records.h"
#include "loans/schedule.h"

namespace kelvane {

// Early repayment: all unpaid lines are replaced by one repaid line recording
// the principal and interest paid now. Works on a contract's in-memory lines;
// recordEarlyRepayment (loan_operations.h) stores it with its posting.

inline const QString kPartlyRepaidBlocksEarly =
    QStringLiteral("存在一条部分归还记录，请先处理完部分归还的记录，再做提前还贷！");
inline const QString kEarlyRepaymentQuestion = QStringLiteral(
    "你确认要提前还贷吗？\n一旦提前还贷，以前生成的未确认为已归还的还贷约定(含产生延期利息的)"
    "将自动删除，后期约定需要重新添加！\n");

// Interest paid in advance on the loan date: the first line's PayLX when that
// line falls on the loan date, has money on it and carries at least 0.01 of
// interest; otherwise 0.
double IsTQFX(const QDate& JDStart, const QList<LoanLine>& lines);

// The refusal of an early repayment (a partly repaid line), empty when allowed.
QString checkEarlyRepayment(const QList<LoanLine>& lines);

// The second question, with the total to be received.
QString earlyRepaymentConfirmation(double total);

// What the program proposes. The editor's lines are not changed until the
// repayment is applied, so a cancelled dialog leaves them as they were.
struct EarlyRepaymentProposal {
    QList<LoanLine> keptLines;  // the repaid lines that stay; shown in the dialog
    QDate since;                // S: last kept line's date, else the loan date
    double principal = 0;       // a: the remaining principal
    double interest = 0;        // d: interest from S to today less IsTQFX
};
EarlyRepaymentProposal proposeEarlyRepayment(const LoanTerms& terms, const QList<LoanLine>& lines,
                                             const QDate& today);

// What the dialog TfrmTQGHEdit gives back.
struct EarlyRepaymentValues {
    double principal = 0;  // EditGHBJ
    double interest = 0;   // EditGHLX
    QDate date;            // dtRec
};

struct EarlyRepaymentResult {
    int row = -1;          // the appended line
    double amount = 0;     // principal + interest received: the posting's amount
    bool settled = false;  // the whole principal repaid: FinStu 1 ("已还")
};

// Drops the unpaid lines and appends the repaid early-repayment line. Not
// settled: the editor shows its schedule buttons so the rest can be scheduled.
EarlyRepaymentResult applyEarlyRepayment(QList<LoanLine>& lines,
                                         const EarlyRepaymentProposal& proposal,
                                         const EarlyRepaymentValues& values);

// The loan the dialog's interest reference is computed for.
struct EarlyRepaymentContext {
    QDate loanDate;        // dtJDStart
    double loanTotal = 0;  // EditTotal
    double rate = 0;       // EditLLRate, percent per unit
    int unit = UnitMonth;  // cmbLLType
    int stepDays = 0;      // EditStepSays
};
EarlyRepaymentContext earlyRepaymentContext(const LoanTerms& terms);

// Percent per day of a rate per unit (a quarter counts 91 days here).
double dayRate(int unit, double rate, int stepDays);

// The dialog's interest reference (CalcHisLX): the text of MemoLX, and the
// interest since the last repaid line (or the loan date) on `remaining` up to
// `until`, which the dialog offers as the interest to book.
struct InterestReference {
    QStringList memo;
    double interest = 0;
};
InterestReference CalcHisLX(const EarlyRepaymentContext& context, const QList<LoanLine>& lines,
                            const QDate& until, double remaining);

}  // namespace kelvane
