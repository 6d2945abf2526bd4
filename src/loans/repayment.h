#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "loans/loan_records.h"

namespace kelvane {

// Repayment entry against one schedule line and the undo of the last
// repayment, on a contract's in-memory lines; loan_operations.h stores them with
// their postings.

inline const QString kNothingToSettle = QStringLiteral("没有需要回款确认的还贷约定！");
inline const QString kPartialRepaymentQuestion = QStringLiteral("你确认部分归还选定约定吗？");
inline const QString kUndoRepaymentQuestion =
    QStringLiteral("本功能将撤消最后一条已归还记录的归还状态，已归还金额还原为0！\n是否继续？");
// Messages of the repayment entry dialog TfrmDKGHEn.
inline const QString kPayMoreEarly = QStringLiteral("如果需要多还款，请点[提前还贷]按钮！");
inline const QString kEnterPaidAmount = QStringLiteral("请输入实际归还金额！");
inline const QString kPaidAboveDue =
    QStringLiteral("归还金额不能大于应归还合计，如果需要多归还，请点[提前还贷]进行还贷！");

enum RepaymentMode { RepayInFull = 0, RepayInPart = 1 };  // rbBB "全还本期", rbBF "部分归还"

// What TfrmDKGHEn is shown with: the line's amounts and its overdue fee.
struct RepaymentDue {
    double BJLift = 0;       // remaining principal
    double PayBJ = 0;        // principal due
    double PayLX = 0;        // interest due
    double YCGHLX = 0;       // extension interest
    double GHTotal = 0;      // already received on the line
    double OutTimeCust = 0;  // the fee proposed (editable in the dialog)
};

// What TfrmDKGHEn gives back when confirmed.
struct RepaymentEntry {
    double amount = 0;  // EditTotal
    int mode = RepayInFull;
    QDateTime date;  // dtGHDate
    double fee = 0;  // EditOutTimeCust; written only in full mode
};

// The line a repayment settles: the first partly repaid line, else the first
// unpaid one; -1 when there is none (show kNothingToSettle).
int lineToSettle(const QList<LoanLine>& lines);

// The dialog's input for a line.
RepaymentDue repaymentDueOf(const LoanLine& line);

// Amount due now: principal + interest + extension interest + fee - already
// received, rounded to cents as the dialog shows it.
double amountDue(const RepaymentDue& due, double fee);

// How a typed amount compares with the amount due, compared as "0.00" text.
enum class AmountVsDue { Equal, Less, More };
AmountVsDue compareWithDue(double amount, double due);

// The Yes/No question (warning) of a full repayment of `line` with `fee`.
QString fullRepaymentQuestion(const LoanLine& line, double fee);

// Writes a confirmed repayment into the line: in full, the line becomes repaid
// with its dues as received and the fee kept; in part, interest is settled
// before principal. Both append ">yy-MM-dd还<amount>;" to Desp.
void applyRepayment(LoanLine& line, const RepaymentEntry& entry);

// The last line that has money on it (GHStu not 0), searched from the end;
// -1 when there is none (the undo then only recomputes the totals).
int lastRepaidLine(const QList<LoanLine>& lines);

// What the undo posting needs: the line and what had been received on it.
struct UndoneRepayment {
    qint64 lineId = -1;
    double paidTotal = 0;  // GHTotal before clearing
};

// Returns the line to unpaid with nothing received; its fee, extension
// interest state, repayment date and remark stay.
UndoneRepayment undoRepayment(LoanLine& line);

}  // namespace kelvane
