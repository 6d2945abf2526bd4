/*
 * Handles repayment on a contract's in-memory schedule lines. lineToSettle picks the line to pay,
 * repaymentDueOf and amountDue feed the entry dialog, and applyRepayment writes the confirmed
 * entry into that line. lastRepaidLine and undoRepayment reverse the latest repayment and return
 * what the undo posting needs. Nothing here is stored; the caller saves the changed lines.
 */
#include "loans/repayment.h"

#include "frame/date_text.h"
#include "frame/number_format.h"

namespace kelvane {

namespace {

int firstWithState(const QList<LoanLine>& lines, int ghStu) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].GHStu == ghStu)
            return i;
    return -1;
}

}  // namespace

int lineToSettle(const QList<LoanLine>& lines) {
    // A partly repaid line is finished before any unpaid line is started, even when an unpaid line
    // comes earlier in the list.
    const int partly = firstWithState(lines, PartlyRepaid);
    return partly >= 0 ? partly : firstWithState(lines, Unpaid);
}

RepaymentDue repaymentDueOf(const LoanLine& line) {
    RepaymentDue due;
    due.BJLift = line.BJLift;
    due.PayBJ = line.PayBJ;
    due.PayLX = line.PayLX;
    due.YCGHLX = line.YCGHLX;
    due.GHTotal = line.GHTotal;
    due.OutTimeCust = line.OutTimeCust;
    return due;
}

double amountDue(const RepaymentDue& due, double fee) {
    // Rounded to cents so the label, the proposed amount and the comparisons share one figure. For
    // example, principal 1000, interest 15, extension 0, fee 5 and received 300 give 720.00.
    return roundForDisplay(due.PayBJ + due.PayLX + due.YCGHLX + fee - due.GHTotal, 2);
}

AmountVsDue compareWithDue(double amount, double due) {
    const double a = roundForDisplay(amount, 2);
    const double d = roundForDisplay(due, 2);
    // Both sides are already rounded; comparing their money texts keeps tiny floating differences
    // left after rounding from counting as unequal.
    if (moneyText(a) == moneyText(d))
        return AmountVsDue::Equal;
    return a < d ? AmountVsDue::Less : AmountVsDue::More;
}

QString fullRepaymentQuestion(const LoanLine& line, double fee) {
    return QStringLiteral("您确认选定还贷记录已经归还吗？\n本次需归还约定还贷：") +
           moneyText(line.PayTotal) + QStringLiteral("\n本次需归还延期利息：") +
           moneyText(line.YCGHLX) + QStringLiteral("\n本次需归还逾期手续费：") + moneyText(fee) +
           QStringLiteral("\n已归还：") + moneyText(line.GHTotal) +
           QStringLiteral("\n合计需归还：") +
           moneyText(line.PayTotal + line.YCGHLX + fee - line.GHTotal) +
           QStringLiteral("\n确认后，该还贷记录将不能再更改！");
}

void applyRepayment(LoanLine& line, const RepaymentEntry& entry) {
    line.GHDate = entry.date;
    if (entry.mode == RepayInFull) {
        // A full repayment sets the received amounts to the dues instead of adding entry.amount,
        // so whatever was received earlier is absorbed into the totals.
        line.GHTotal = line.PayTotal;
        line.GHBJ = line.PayBJ;
        line.GHLX = line.PayLX;
        line.GHStu = Repaid;
        line.YCGHLXGHStu = 1;
        line.OutTimeCust = entry.fee;
    } else {
        // Interest still unpaid is settled first, the rest goes to principal.
        line.GHStu = PartlyRepaid;
        // For example, interest due 50 with 20 received leaves 30 unpaid. Paying 100 sets GHLX to
        // 50 and adds 70 to GHBJ, while paying 25 only raises GHLX to 45.
        const double unpaidInterest = line.PayLX - line.GHLX;
        if (entry.amount > unpaidInterest) {
            line.GHLX = line.PayLX;
            line.GHBJ += entry.amount - unpaidInterest;
        } else {
            line.GHLX += entry.amount;
        }
        line.GHTotal += entry.amount;
        line.YCGHLXGHStu = 0;
    }
    // The remark only grows: each repayment appends its own entry, and undoRepayment leaves the
    // remark as it is.
    line.Desp += QStringLiteral(">") + shortDateText(entry.date.date()) + QStringLiteral("还") +
                 wholeMoneyText(entry.amount) + QStringLiteral(";");
}

int lastRepaidLine(const QList<LoanLine>& lines) {
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].GHStu != Unpaid)
            return i;
    return -1;
}

UndoneRepayment undoRepayment(LoanLine& line) {
    // The ID and the received total are captured before the amounts are cleared.
    const UndoneRepayment undone{line.ID, line.GHTotal};
    line.GHTotal = 0;
    line.GHBJ = 0;
    line.GHLX = 0;
    line.GHStu = Unpaid;
    return undone;
}

}  // namespace kelvane
