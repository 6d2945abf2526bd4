/*
 * Computes an early repayment of a loan's schedule lines. It refuses when a line is partly repaid,
 * proposes the remaining principal and interest, appends the repaid line once the dialog's values
 * are known, and builds the dialog's day-rate interest reference. proposeEarlyRepayment and
 * applyEarlyRepayment must be given the same lines: both drop the unpaid tail, and the appended
 * line's principal comes from the proposal. The reference text is built segment by segment between
 * line dates.
 */
#include "loans/early_repayment.h"

#include <cmath>

#include "frame/date_text.h"
#include "frame/number_format.h"
#include "loans/interest.h"
#include "loans/loan_totals.h"

namespace kelvane {

namespace {

// Interest of a reference segment is shown in whole yuan and never negative.
double wholeNonNegative(double interest) {
    const double i = roundHalfEven(interest);
    return i < 0 ? 0 : i;
}

// The principal is truncated toward zero to whole yuan; the interest is formatted by
// wholeMoneyText.
QString segmentText(const QDate& from, const QDate& to, double principal, double interest) {
    return dateText(from) + QStringLiteral(" >> ") + dateText(to) + QStringLiteral("本金：") +
           QString::number(qint64(std::trunc(principal))) + QStringLiteral(" 利息：") +
           wholeMoneyText(interest);
}

}  // namespace

double IsTQFX(const QDate& JDStart, const QList<LoanLine>& lines) {
    if (lines.isEmpty())
        return 0;
    const LoanLine& first = lines.first();
    if (first.YDDate == JDStart && first.GHStu != Unpaid && first.PayLX >= 0.01)
        return first.PayLX;
    return 0;
}

QString checkEarlyRepayment(const QList<LoanLine>& lines) {
    for (const LoanLine& line : lines)
        if (line.GHStu == PartlyRepaid)
            return kPartlyRepaidBlocksEarly;
    return QString();
}

QString earlyRepaymentConfirmation(double total) {
    return QStringLiteral("你确认要提前还贷吗？\n归还金额为：") + moneyText(total);
}

EarlyRepaymentProposal proposeEarlyRepayment(const LoanTerms& terms, const QList<LoanLine>& lines,
                                             const QDate& today) {
    EarlyRepaymentProposal p;
    p.keptLines = lines;
    removeUnpaidTail(p.keptLines);
    p.since = p.keptLines.isEmpty() ? terms.JDStart : p.keptLines.last().YDDate;
    p.principal = principalToSchedule(terms.Total, p.keptLines);
    InterestBasis basis;
    basis.FDJX = terms.FDJX;
    basis.loanTotal = terms.Total;
    basis.stepDays = terms.StepSays;
    basis.monthLXType = terms.monthLXType;
    // Interest taken in advance on the loan date is deducted so it is not charged twice. For
    // example, GetLX 300 with 100 paid in advance proposes 200.
    p.interest = GetLX(terms.LLType, p.principal, p.since, today, terms.LLRate, basis) -
                 IsTQFX(terms.JDStart, p.keptLines);
    return p;
}

EarlyRepaymentResult applyEarlyRepayment(QList<LoanLine>& lines,
                                         const EarlyRepaymentProposal& proposal,
                                         const EarlyRepaymentValues& values) {
    // This drops the same unpaid lines the proposal dropped, so SortIdx below continues the kept
    // lines' 1-based numbering.
    removeUnpaidTail(lines);
    LoanLine line;
    line.SortIdx = int(lines.size()) + 1;
    // BJLift records the principal still owed before this payment. The Pay and GH amounts are
    // equal, so the line reads as fully paid.
    line.BJLift = proposal.principal;
    line.YDDate = values.date;
    line.GHDate = values.date.startOfDay();
    line.PayLX = line.GHLX = values.interest;
    line.PayBJ = line.GHBJ = values.principal;
    line.PayTotal = line.GHTotal = values.interest + values.principal;
    line.GHStu = Repaid;
    line.NeedGH = 0;
    line.YCGHLX = 0;
    line.YCGHLXGHStu = 0;
    line.Desp = QStringLiteral(";提前还贷");
    lines.append(line);

    EarlyRepaymentResult r;
    r.row = int(lines.size()) - 1;
    r.amount = line.GHTotal;
    // There is a tolerance of under one cent. With 5000 remaining, paying 4999.995 settles the
    // loan; paying 4000 leaves 1000 to be scheduled.
    r.settled = proposal.principal - values.principal < 0.01;
    return r;
}

EarlyRepaymentContext earlyRepaymentContext(const LoanTerms& terms) {
    EarlyRepaymentContext c;
    c.loanDate = terms.JDStart;
    c.loanTotal = terms.Total;
    c.rate = terms.LLRate;
    c.unit = terms.LLType;
    c.stepDays = terms.StepSays;
    return c;
}

double dayRate(int unit, double rate, int stepDays) {
    switch (unit) {
        case UnitDay:
            return rate;
        case UnitMonth:
            // A month counts as 30 days, so 1.5 percent a month is 0.05 percent a day.
            return rate / 30;
        case UnitQuarter:
            return rate / 91;
        case UnitYear:
            return rate / 365;
        case UnitTenDays:
            return rate / 10;
        case UnitFifteenDays:
            return rate / 15;
        case UnitCustom:
            // A custom unit without days has no day rate.
            return stepDays > 0 ? rate / stepDays : 0;
        default:
            // An unknown unit gives 0, so every reference interest comes out as 0.
            return 0;
    }
}

InterestReference CalcHisLX(const EarlyRepaymentContext& context, const QList<LoanLine>& lines,
                            const QDate& until, double remaining) {
    const double p = dayRate(context.unit, context.rate, context.stepDays);
    InterestReference ref;
    ref.memo << QStringLiteral("本功能用于先收本金，后收利息的情况，辅助计算前期已产生的利息。")
             << QStringLiteral("借款日期：") + dateText(context.loanDate)
             << QStringLiteral("借款金额：") + wholeMoneyText(context.loanTotal)
             << QStringLiteral("日利率：") + formatNumber(p, QStringLiteral("0.0000")) +
                    QStringLiteral("%");
    QDate prev = context.loanDate;
    QDate lastPaid = context.loanDate;
    double balance = context.loanTotal;
    double total = 0;
    for (const LoanLine& line : lines) {
        // Each line's segment charges its BJLift from the previous date to its due date. For
        // example, 10000 over 30 days at 0.05 percent a day is 150.
        const double i =
            wholeNonNegative(line.BJLift * (double(prev.daysTo(line.YDDate)) * p / 100));
        ref.memo << segmentText(prev, line.YDDate, line.BJLift, i);
        total += i;
        // After a line, the amount still owed is its principal less the principal paid on it; the
        // final segment up to `until` runs on that balance.
        balance = line.BJLift - line.PayBJ;
        prev = line.YDDate;
        if (line.GHStu == Repaid)
            lastPaid = line.YDDate;
    }
    const double last = wholeNonNegative(double(prev.daysTo(until)) * p / 100 * balance);
    ref.memo << segmentText(prev, until, balance, last);
    total += last;
    ref.memo << QStringLiteral("利息累计：") + wholeMoneyText(total);
    // The offered interest is not the memo total. It runs from the last repaid line's date on
    // `remaining`, and it is not rounded.
    ref.interest = double(lastPaid.daysTo(until)) * p / 100 * remaining;
    return ref;
}

}  // namespace kelvane
