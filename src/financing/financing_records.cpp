/*
 * Converts financing lines to and from the loan schedule lines that the schedule methods work on,
 * and lists the rules a contract's rows break. scheduleLinesOf copies the shared fields out.
 * takeScheduleLines brings a rescheduled list back, matching lines by ID so that a kept line keeps
 * its Bank, KHR and BankNo. principalLeft reads the last line, and financingInvariantBreaks builds
 * on it, comparing amounts to within half a cent.
 */
#include "financing/financing_records.h"

#include <QHash>

#include <cmath>

namespace kelvane {

namespace {

// The fields schedule lines and financing lines share, under the same names.
template <typename From, typename To>
void copyScheduleFields(const From& f, To& t) {
    // The ID is copied both ways, so takeScheduleLines can match a returned schedule line to the
    // stored financing line it came from.
    t.ID = f.ID;
    t.MainID = f.MainID;
    t.BillID = f.BillID;
    t.SortIdx = f.SortIdx;
    t.YDDate = f.YDDate;
    t.JXDays = f.JXDays;
    t.BJLift = f.BJLift;
    t.PayBJ = f.PayBJ;
    t.PayLX = f.PayLX;
    t.PayTotal = f.PayTotal;
    t.GHStu = f.GHStu;
    t.GHTotal = f.GHTotal;
    t.GHBJ = f.GHBJ;
    t.GHLX = f.GHLX;
    t.GHDate = f.GHDate;
    t.Desp = f.Desp;
}

}  // namespace

QList<LoanLine> scheduleLinesOf(const QList<FinancingLine>& lines) {
    QList<LoanLine> out;
    out.reserve(lines.size());
    for (const FinancingLine& f : lines) {
        LoanLine l;
        copyScheduleFields(f, l);
        out << l;
    }
    return out;
}

void takeScheduleLines(QList<FinancingLine>& lines, const QList<LoanLine>& scheduled) {
    // Only stored lines (ID > 0) are indexed, so a scheduled line with ID -1 finds nothing and
    // starts as a default FinancingLine.
    QHash<qint64, const FinancingLine*> stored;
    for (const FinancingLine& old : lines)
        if (old.ID > 0)
            stored.insert(old.ID, &old);
    QList<FinancingLine> out;
    out.reserve(scheduled.size());
    for (const LoanLine& l : scheduled) {
        // A line that stays keeps what only financing lines hold; new ones start empty.
        const FinancingLine* old = stored.value(l.ID);
        FinancingLine f = old ? *old : FinancingLine();
        copyScheduleFields(l, f);
        out << f;
    }
    // The list is replaced only after the loop because the pointers in stored point into it; a
    // stored line the schedule no longer holds is dropped.
    lines = out;
}

double principalLeft(const QList<FinancingLine>& lines) {
    // For example, a last line with BJLift 10000 and PayBJ 4000 leaves 6000.
    return lines.isEmpty() ? 0 : lines.last().BJLift - lines.last().PayBJ;
}

QStringList financingInvariantBreaks(const FinancingContract& c) {
    QStringList breaks;
    const QList<FinancingLine>& lines = c.lines;
    // Amounts count as equal when they differ by less than half a cent.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.005; };
    if (!lines.isEmpty() && !near(lines.first().BJLift, c.main.Total))
        breaks << QStringLiteral("第1期融资本金不等于融资金额");
    bool allPaid = !lines.isEmpty();
    for (int i = 0; i < lines.size(); ++i) {
        const FinancingLine& l = lines[i];
        if (i > 0 && !near(l.BJLift, lines[i - 1].BJLift - lines[i - 1].PayBJ))
            breaks << QStringLiteral("第%1期融资本金与上期不衔接").arg(i + 1);
        if (l.GHStu == Repaid &&
            !(near(l.GHTotal, l.PayTotal) && near(l.GHBJ, l.PayBJ) && near(l.GHLX, l.PayLX)))
            breaks << QStringLiteral("第%1期已还但支付金额不符").arg(i + 1);
        if (l.GHStu == Unpaid && l.GHTotal != 0)
            breaks << QStringLiteral("第%1期未还但有支付金额").arg(i + 1);
        allPaid = allPaid && l.GHStu == Repaid;
    }
    if (c.main.RZEnd.isValid() && !lines.isEmpty() && std::fabs(principalLeft(lines)) >= 0.01)
        breaks << QStringLiteral("还款约定没有覆盖全部融资本金");
    // A contract without lines is never paid, so its FinStu must be 0.
    allPaid = allPaid && principalLeft(lines) < 0.01;
    if ((c.main.FinStu == 1) != allPaid)
        breaks << QStringLiteral("支付状态与约定不符");
    return breaks;
}

}  // namespace kelvane
