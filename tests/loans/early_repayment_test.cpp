/*
 * Exercises early repayment of a loan from start to finish. A schedule is generated and its first
 * line repaid. checkEarlyRepayment then clears the list, and proposeEarlyRepayment works out
 * principal and interest from the last repaid line without changing the lines. applyEarlyRepayment
 * next replaces the unpaid lines with one repaid line. CalcHisLX rebuilds the same interest as a
 * memo, and applyTotals turns the result into loan totals. Further cases cover a partial
 * principal, a proposal with no repaid line, interest paid ahead on the loan date, the refusal for
 * a partly repaid line and the day rate of each unit.
 */
#include <gtest/gtest.h>

#include "example_loan.h"
#include "loans/early_repayment.h"
#include "loans/loan_totals.h"
#include "loans/repayment.h"

using namespace kelvane;

namespace {

// The example loan scheduled by "等额本金-后付" with its first line repaid.
QList<LoanLine> exampleWithFirstRepaid() {
    ScheduleState s;
    QList<LoanLine> lines;
    // Equal principal over the example loan gives three lines of 1000 principal each, with 60
    // interest on the first.
    const ScheduleOutcome o = generateSchedule(ScheduleMethod::EqualPrincipal, test::exampleLoan(),
                                               lines, s, acceptedDialogs());
    EXPECT_EQ(o.result, ScheduleOutcome::Done);
    EXPECT_EQ(lines.size(), 3);
    // Paying 1060 in full on 2024-02-09 settles the first line, so later proposals start from that
    // date.
    applyRepayment(lines[0], {1060, RepayInFull, QDate(2024, 2, 9).startOfDay(), 0});
    return lines;
}

}  // namespace

TEST(EarlyRepayment, WorkedExampleSettlesTheLoan) {
    const LoanTerms t = test::exampleLoan();
    QList<LoanLine> lines = exampleWithFirstRepaid();
    lines[2].YCGHLX = 9;  // unpaid lines with extension interest go like the others
    // An empty string means nothing blocks early repayment.
    ASSERT_EQ(checkEarlyRepayment(lines), QString());

    // From 2024-02-09 to 2024-03-01 is 21 days, under nine tenths of a 30-day month, so interest
    // goes by the day: 2000 × 2 % / 30 × 21 = 28.
    const EarlyRepaymentProposal p = proposeEarlyRepayment(t, lines, QDate(2024, 3, 1));
    EXPECT_EQ(lines.size(), 3);  // nothing changes before the repayment is confirmed
    ASSERT_EQ(p.keptLines.size(), 1);
    EXPECT_EQ(p.since, QDate(2024, 2, 9));
    EXPECT_DOUBLE_EQ(p.principal, 2000);
    EXPECT_NEAR(p.interest, 28, 1e-9);

    // The memo shows the repaid period 2024-01-10 to 2024-02-09 as a whole month of 60 on 3000,
    // then the open 28, and ends with their sum 88.
    const InterestReference ref =
        CalcHisLX(earlyRepaymentContext(t), p.keptLines, QDate(2024, 3, 1), p.principal);
    EXPECT_NEAR(ref.interest, 28, 1e-9);
    EXPECT_EQ(ref.memo,
              QStringList(
                  {QStringLiteral("本功能用于先收本金，后收利息的情况，辅助计算前期已产生的利息。"),
                   QStringLiteral("借款日期：2024-01-10"), QStringLiteral("借款金额：3000"),
                   QStringLiteral("日利率：0.0667%"),
                   QStringLiteral("2024-01-10 >> 2024-02-09本金：3000 利息：60"),
                   QStringLiteral("2024-02-09 >> 2024-03-01本金：2000 利息：28"),
                   QStringLiteral("利息累计：88")}));
    // The amount is printed with two decimals.
    EXPECT_EQ(earlyRepaymentConfirmation(2028),
              QStringLiteral("你确认要提前还贷吗？\n归还金额为：2028.00"));

    // The entry pays 2000 principal and 28 interest; both unpaid lines give way to a single line
    // after the kept one.
    const EarlyRepaymentResult r = applyEarlyRepayment(lines, p, {2000, 28, QDate(2024, 3, 1)});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(r.row, 1);
    // settled is true because the principal paid equals all the principal left.
    EXPECT_TRUE(r.settled);
    EXPECT_DOUBLE_EQ(r.amount, 2028);
    const LoanLine& l = lines[1];
    EXPECT_EQ(l.SortIdx, 2);
    EXPECT_EQ(l.YDDate, QDate(2024, 3, 1));
    EXPECT_EQ(l.GHDate.date(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(l.BJLift, 2000);
    EXPECT_DOUBLE_EQ(l.PayBJ, 2000);
    EXPECT_DOUBLE_EQ(l.GHBJ, 2000);
    EXPECT_DOUBLE_EQ(l.PayLX, 28);
    EXPECT_DOUBLE_EQ(l.GHLX, 28);
    EXPECT_DOUBLE_EQ(l.PayTotal, 2028);
    EXPECT_DOUBLE_EQ(l.GHTotal, 2028);
    EXPECT_EQ(l.GHStu, Repaid);
    EXPECT_EQ(l.Desp, QStringLiteral(";提前还贷"));

    LoanContract c;
    c.lines = lines;
    applyTotals(c);
    // The totals add 1060 from the first line and 2028 from the new one, 3088, and FinStu reads 1
    // for this all-repaid list.
    EXPECT_EQ(c.loan.FinStu, 1);
    EXPECT_DOUBLE_EQ(c.loan.YiHTotal, 3088);
}

TEST(EarlyRepayment, PartOfThePrincipalLeavesTheRestToSchedule) {
    const LoanTerms t = test::exampleLoan();
    QList<LoanLine> lines = exampleWithFirstRepaid();
    const EarlyRepaymentProposal p = proposeEarlyRepayment(t, lines, QDate(2024, 3, 1));
    const EarlyRepaymentResult r = applyEarlyRepayment(lines, p, {500, 28, QDate(2024, 3, 1)});
    EXPECT_FALSE(r.settled);
    EXPECT_DOUBLE_EQ(r.amount, 528);
    // Only 500 of the 2000 is paid, so 3000 - 1000 - 500 = 1500 still needs scheduling and the
    // lines no longer cover the principal.
    EXPECT_DOUBLE_EQ(principalToSchedule(t.Total, lines), 1500);
    EXPECT_FALSE(coversPrincipal(lines));
}

TEST(EarlyRepayment, NoLineLeftStartsFromTheLoan) {
    const LoanTerms t = test::exampleLoan();
    ScheduleState s;
    QList<LoanLine> lines;
    generateSchedule(ScheduleMethod::EqualPrincipal, t, lines, s, acceptedDialogs());
    // With no repaid line the period starts at the loan date: 21 days to 2024-01-31 on 3000 at 2 a
    // day is 42. The single new line then takes row 0 and SortIdx 1.
    const EarlyRepaymentProposal p = proposeEarlyRepayment(t, lines, QDate(2024, 1, 31));
    EXPECT_TRUE(p.keptLines.isEmpty());
    EXPECT_EQ(p.since, QDate(2024, 1, 10));
    EXPECT_DOUBLE_EQ(p.principal, 3000);
    EXPECT_NEAR(p.interest, 42, 1e-9);
    const EarlyRepaymentResult r = applyEarlyRepayment(lines, p, {3000, 42, QDate(2024, 1, 31)});
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].SortIdx, 1);
}

TEST(EarlyRepayment, InterestPaidInAdvanceOnTheLoanDateIsDeducted) {
    const QDate start(2024, 1, 10);
    const struct {
        const char* name;
        LoanLine first;
        double expected;
    } cases[] = {
        {"paid on the loan date", test::loanLine(start, 3000, 0, 60, Repaid), 60},
        {"unpaid", test::loanLine(start, 3000, 0, 60, Unpaid), 0},
        {"below a cent", test::loanLine(start, 3000, 0, 0.005, Repaid), 0},
        {"another date", test::loanLine(start.addDays(1), 3000, 0, 60, Repaid), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // IsTQFX returns the first line's interest only when that line is repaid and falls on the
        // loan date; another date, an unpaid line or an amount under a cent (0.005) gives 0.
        EXPECT_DOUBLE_EQ(IsTQFX(start, {c.first}), c.expected);
    }
    EXPECT_DOUBLE_EQ(IsTQFX(start, {}), 0);

    // "分期付息-先息" with its interest line on the loan date received.
    const LoanTerms t = test::exampleLoan();
    ScheduleState s;
    QList<LoanLine> lines;
    generateSchedule(ScheduleMethod::PeriodicInterestAdvance, t, lines, s, acceptedDialogs());
    ASSERT_EQ(lines[0].YDDate, start);
    // Interest-first scheduling puts a 60 interest line on the loan date; repaying it makes that
    // 60 a deduction in the next proposal.
    applyRepayment(lines[0], {60, RepayInFull, start.startOfDay(), 0});
    // 2024-01-10 to 2024-02-09 is 30 days, one month of 60 on 3000.
    const EarlyRepaymentProposal p = proposeEarlyRepayment(t, lines, QDate(2024, 2, 9));
    EXPECT_DOUBLE_EQ(p.principal, 3000);
    EXPECT_NEAR(p.interest, 0, 1e-9);  // a month's interest less what was paid ahead
}

TEST(EarlyRepayment, APartlyRepaidLineBlocksIt) {
    QList<LoanLine> lines = exampleWithFirstRepaid();
    // A partial payment of 5 leaves the last line partly repaid, which the check refuses with the
    // shared constant.
    applyRepayment(lines[2], {5, RepayInPart, QDate(2024, 2, 20).startOfDay(), 0});
    EXPECT_EQ(checkEarlyRepayment(lines), kPartlyRepaidBlocksEarly);
}

TEST(EarlyRepayment, DayRateOfEachUnit) {
    const struct {
        int unit;
        int stepDays;
        double expected;
    } cases[] = {{UnitDay, 0, 0.5},        {UnitMonth, 0, 3.0 / 30}, {UnitQuarter, 0, 3.0 / 91},
                 {UnitYear, 0, 3.0 / 365}, {UnitTenDays, 0, 0.3},    {UnitFifteenDays, 0, 0.2},
                 {UnitCustom, 20, 0.15},   {UnitCustom, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The day unit passes its rate through. Other units divide it by their days: month 30,
        // quarter 91, year 365, ten, fifteen or the custom step. A custom unit with no step gives
        // 0.
        EXPECT_DOUBLE_EQ(dayRate(c.unit, c.unit == UnitDay ? 0.5 : 3, c.stepDays), c.expected);
    }
}
