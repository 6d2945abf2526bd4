/*
 * Covers hand editing of a loan's schedule lines and the recording and undoing of repayments. Each
 * edit takes two steps. A plan or check function reads the terms and lines and returns either a
 * refusal constant or an input with principal, previous date and proposed date. A second function
 * then writes the user's interest, total and date into the list, and may push the loan's end date
 * out. applyRepayment records payments, lineToSettle picks the next line to repay, and
 * lastRepaidLine with undoRepayment walks payments back.
 */
#include <gtest/gtest.h>

#include "example_loan.h"
#include "loans/line_actions.h"
#include "loans/loan_totals.h"
#include "loans/repayment.h"

using namespace kelvane;

namespace {

using test::loanLine;

// The equal-principal schedule of the example loan.
QList<LoanLine> exampleLines() {
    // Three unpaid lines of 1000 principal each, with interest 60, 40 and 20 on the falling
    // balance of 3000, 2000 and 1000.
    return {loanLine(QDate(2024, 2, 9), 3000, 1000, 60),
            loanLine(QDate(2024, 3, 9), 2000, 1000, 40),
            loanLine(QDate(2024, 4, 9), 1000, 1000, 20)};
}

// Builds a payment from amount, mode, the date as the start of that day, and a fee that defaults
// to 0.
RepaymentEntry paid(double amount, int mode, const QDate& date, double fee = 0) {
    return {amount, mode, date.startOfDay(), fee};
}

}  // namespace

TEST(LineActions, AppendProposesTheNextPeriodAndWritesTheLine) {
    LoanTerms t = test::exampleLoan();
    ScheduleState s;
    QList<LoanLine> lines;

    // The first line starts from the loan; the first-day flag only then.
    t.SRJX = true;
    // The month unit steps 30 days, so the first proposal is 2024-01-10 + 30 = 2024-02-09 on the
    // full 3000.
    LineEditPlan plan = planAppendLine(t, lines, s);
    ASSERT_FALSE(plan.refused());
    EXPECT_DOUBLE_EQ(plan.input.principal, 3000);
    EXPECT_EQ(plan.input.previousDate, QDate(2024, 1, 10));
    EXPECT_EQ(plan.input.date, QDate(2024, 2, 9));
    EXPECT_TRUE(plan.input.firstDay);
    // The entry holds interest, total and date; as the second append shows, total minus interest
    // becomes the line's principal.
    appendLine(lines, plan.input, {60, 1060, QDate(2024, 2, 9)}, t.JDEnd);

    // The next plan continues from the added line's date on the remaining 2000; 2024-02-09 + 30
    // days is 2024-03-10, since February 2024 has 29 days.
    plan = planAppendLine(t, lines, s);
    EXPECT_FALSE(plan.input.firstDay);
    EXPECT_DOUBLE_EQ(plan.input.principal, 2000);
    EXPECT_EQ(plan.input.previousDate, QDate(2024, 2, 9));
    EXPECT_EQ(plan.input.date, QDate(2024, 3, 10));
    // A date after the due date pushes it out.
    appendLine(lines, plan.input, {45.5, 2045.5, QDate(2024, 5, 1)}, t.JDEnd);
    ASSERT_EQ(lines.size(), 2);
    const LoanLine& added = lines[1];
    EXPECT_EQ(added.SortIdx, 2);
    EXPECT_DOUBLE_EQ(added.BJLift, 2000);
    EXPECT_DOUBLE_EQ(added.PayLX, 45.5);
    EXPECT_DOUBLE_EQ(added.PayBJ, 2000);
    EXPECT_DOUBLE_EQ(added.PayTotal, 2045.5);
    // JXDays counts from the previous date to the entered one: 2024-02-09 to 2024-05-01 is 29 + 31
    // + 22 = 82 days.
    EXPECT_EQ(added.JXDays, 82);
    EXPECT_EQ(added.GHDate.date(), QDate(2024, 5, 1));
    EXPECT_EQ(added.GHStu, Unpaid);
    // appendLine moves the passed end date to the later entered date, and 1000 + 2000 now covers
    // the 3000 lent.
    EXPECT_EQ(t.JDEnd, QDate(2024, 5, 1));
    EXPECT_TRUE(coversPrincipal(lines));
}

TEST(LineActions, ProposedDateStepsByTheUnitLength) {
    const struct {
        int unit;
        int stepDays;
        QDate date;
    } cases[] = {
        {UnitDay, 0, QDate(2024, 1, 11)},         {UnitQuarter, 0, QDate(2024, 4, 10)},
        {UnitYear, 0, QDate(2025, 1, 9)},         {UnitTenDays, 0, QDate(2024, 1, 20)},
        {UnitFifteenDays, 0, QDate(2024, 1, 25)}, {UnitCustom, 7, QDate(2024, 1, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        LoanTerms t = test::exampleLoan();
        t.LLType = c.unit;
        t.StepSays = c.stepDays;
        ScheduleState s;
        const LineEditPlan plan = planAppendLine(t, {}, s);
        // Steps from 2024-01-10 are: day +1, quarter +91, and year +365, which lands on 2025-01-09
        // across the leap year. Ten and fifteen days follow, and the custom unit uses StepSays.
        EXPECT_EQ(plan.input.date, c.date);
        // StepSays is copied into both the schedule state and the plan input.
        EXPECT_EQ(s.StepDays, c.stepDays);
        EXPECT_EQ(plan.input.stepDays, c.stepDays);
    }
}

TEST(LineActions, ChangeAndDeleteRefuseWhatTheyMayNotTouch) {
    LoanTerms t = test::exampleLoan();
    LoanTerms custom = t;
    custom.LLType = UnitCustom;
    const QList<LoanLine> repaidLast = {loanLine(QDate(2024, 2, 9), 3000, 3000, 60, Repaid)};
    QList<LoanLine> partlyLast = {loanLine(QDate(2024, 2, 9), 3000, 3000, 60, PartlyRepaid)};
    const struct {
        const char* name;
        LoanTerms terms;
        QList<LoanLine> lines;
        QString change;
        QString remove;
    } cases[] = {
        {"no line", t, {}, kNoLineToChange, kNoLineToDelete},
        {"repaid last", t, repaidLast, kRepaidLineNotChangeable, kRepaidLineNotDeletable},
        {"partly repaid last", t, partlyLast, QString(), kRepaidLineNotDeletable},
        {"custom without days", custom, exampleLines(), kNoCustomPeriod, QString()},
        {"unpaid last", t, exampleLines(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleState s;
        // Change refuses an empty list, a repaid last line and a custom unit without a step, but
        // allows a partly repaid last line. Delete refuses an empty list and a repaid or partly
        // repaid last line, but not the custom unit.
        EXPECT_EQ(planChangeLastLine(c.terms, c.lines, s).refusal, c.change);
        EXPECT_EQ(checkDeleteLastLine(c.lines), c.remove);
    }
    ScheduleState s;
    // Appending checks the custom step as well, even on an empty list.
    EXPECT_EQ(planAppendLine(custom, {}, s).refusal, kNoCustomPeriod);

    QList<LoanLine> lines = exampleLines();
    // Only the final line is removed.
    deleteLastLine(lines);
    EXPECT_EQ(lines.size(), 2);
}

TEST(LineActions, ChangeTakesTheRepaidLineBeforeAsPreviousDate) {
    LoanTerms t = test::exampleLoan();
    ScheduleState s;
    QList<LoanLine> lines = {loanLine(QDate(2024, 2, 9), 3000, 1000, 60, Repaid),
                             loanLine(QDate(2024, 3, 9), 2000, 2000, 40)};
    // The previous date is the date of the line before the last, and the principal is the last
    // line's BJLift, 2000.
    const LineEditPlan plan = planChangeLastLine(t, lines, s);
    ASSERT_FALSE(plan.refused());
    EXPECT_EQ(plan.input.previousDate, QDate(2024, 2, 9));
    EXPECT_EQ(plan.input.date, QDate(2024, 3, 9));
    EXPECT_DOUBLE_EQ(plan.input.principal, 2000);
    EXPECT_FALSE(plan.input.firstDay);

    lines[1].YCGHLX = 12;
    lines[1].YQDealStu = 1;
    // The new date 2024-03-01 gives 21 interest days from 2024-02-09, and total 2030 less interest
    // 30 leaves principal 2000. Extension interest and YQDealStu are reset, and the line stays
    // unpaid.
    changeLastLine(lines, plan.input, {30, 2030, QDate(2024, 3, 1)}, t.JDEnd);
    const LoanLine& changed = lines[1];
    EXPECT_EQ(changed.SortIdx, 2);
    EXPECT_EQ(changed.YDDate, QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(changed.PayLX, 30);
    EXPECT_DOUBLE_EQ(changed.PayBJ, 2000);
    EXPECT_DOUBLE_EQ(changed.NeedGH, 2030);
    EXPECT_DOUBLE_EQ(changed.YCGHLX, 0);
    EXPECT_EQ(changed.YQDealStu, 0);
    EXPECT_EQ(changed.JXDays, 21);
    EXPECT_EQ(changed.GHStu, Unpaid);
    EXPECT_EQ(t.JDEnd, QDate(2024, 4, 10));  // an earlier date keeps the due date

    // With a single line the loan date is the previous date.
    lines.removeFirst();
    EXPECT_EQ(planChangeLastLine(t, lines, s).input.previousDate, QDate(2024, 1, 10));
}

TEST(LineActions, PartlyRepaidLineChangedToWhatWasReceivedBecomesRepaid) {
    LoanTerms t = test::exampleLoan();
    ScheduleState s;
    const struct {
        double newAmount;
        int ghStu;
        double needGH;
    } cases[] = {{80, Repaid, 0}, {100, PartlyRepaid, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newAmount);
        QList<LoanLine> lines = {loanLine(QDate(2024, 2, 9), 1000, 1000, 60)};
        // Two partial payments, 30 and 50, leave 80 received.
        applyRepayment(lines[0], paid(30, RepayInPart, QDate(2024, 2, 1)));
        applyRepayment(lines[0], paid(50, RepayInPart, QDate(2024, 2, 5)));
        const LineEditPlan plan = planChangeLastLine(t, lines, s);
        // A new total equal to the 80 received makes the line repaid with 0 needed. A total of 100
        // leaves it partly repaid with 20 needed. GHTotal keeps 80 either way.
        changeLastLine(lines, plan.input, {5, c.newAmount, QDate(2024, 2, 9)}, t.JDEnd);
        EXPECT_EQ(lines[0].GHStu, c.ghStu);
        EXPECT_DOUBLE_EQ(lines[0].NeedGH, c.needGH);
        EXPECT_DOUBLE_EQ(lines[0].GHTotal, 80);
    }
}

TEST(LineActions, AdjustmentsWriteTheirColumnOnUnpaidLinesOnly) {
    QList<LoanLine> lines = exampleLines();
    lines[0].GHStu = PartlyRepaid;
    // Adjusting needs a wholly unpaid line, while a remark may change on a partly repaid one.
    EXPECT_EQ(checkAdjustLine({}, 0), kNoLineToAdjust);
    EXPECT_EQ(checkAdjustLine(lines, 0), kOnlyUnpaidAdjustable);
    EXPECT_EQ(checkAdjustLine(lines, 1), QString());
    EXPECT_EQ(checkChangeRemark({}, 0), kNoLineToAdjust);
    EXPECT_EQ(checkChangeRemark(lines, 0), QString());

    const struct {
        LineAmount which;
        const char* prompt;
        double LoanLine::*column;
        double before;
    } cases[] = {
        {LineAmount::Interest, "请输入新的利息金额", &LoanLine::PayLX, 40},
        {LineAmount::OverdueFee, "请输入新的预期手续费金额", &LoanLine::OutTimeCust, 0},
        {LineAmount::ExtensionInterest, "请输入新的延期利息", &LoanLine::YCGHLX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        LoanLine l = lines[1];
        EXPECT_EQ(adjustPrompt(c.which), QString::fromUtf8(c.prompt));
        EXPECT_DOUBLE_EQ(lineAmount(l, c.which), c.before);
        // Only an interest change flows into PayTotal, giving 1000 + 12.5; the overdue-fee and
        // extension-interest columns leave it at 1040.
        adjustLine(l, c.which, 12.5);
        EXPECT_DOUBLE_EQ(l.*c.column, 12.5);
        EXPECT_DOUBLE_EQ(l.PayTotal, c.which == LineAmount::Interest ? 1012.5 : 1040);
    }
}

TEST(LineActions, ClearingUnpaidLinesStopsAtMoneyOrExtensionInterest) {
    QList<LoanLine> base = exampleLines();
    // Four lines: a repaid interest line on the loan date followed by the three unpaid lines.
    base.prepend(loanLine(QDate(2024, 1, 10), 3000, 0, 60, Repaid));
    base[2].YCGHLX = 5;  // the second unpaid line carries extension interest
    QList<LoanLine> all = base;
    // Without the flag every unpaid line goes, extension interest or not, leaving only the repaid
    // line.
    clearUnpaidLines(all, false);
    EXPECT_EQ(all.size(), 1);
    QList<LoanLine> keeping = base;
    // With the flag the line carrying extension interest and the unpaid line before it are kept;
    // only the last line goes.
    clearUnpaidLines(keeping, true);
    EXPECT_EQ(keeping.size(), 3);
}

TEST(Repayment, PartialPaymentsSettleInterestFirst) {
    LoanLine l = loanLine(QDate(2024, 3, 9), 1000, 1000, 60);
    const struct {
        double amount;
        QDate date;
        double GHLX, GHBJ, GHTotal;
        const char* desp;
    } steps[] = {
        {30, QDate(2024, 3, 9), 30, 0, 30, ">24-03-09还30;"},
        {50, QDate(2024, 3, 12), 60, 20, 80, ">24-03-09还30;>24-03-12还50;"},
        {100, QDate(2024, 3, 20), 60, 120, 180, ">24-03-09还30;>24-03-12还50;>24-03-20还100;"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.amount);
        // Each payment fills interest up to PayLX before principal. So 30 goes to interest, and 50
        // completes it with 30 and puts 20 on principal. The 100 goes to principal, 180 in all.
        // GHDate follows the latest payment, and Desp gains one entry each time.
        applyRepayment(l, paid(s.amount, RepayInPart, s.date));
        EXPECT_EQ(l.GHStu, PartlyRepaid);
        EXPECT_DOUBLE_EQ(l.GHLX, s.GHLX);
        EXPECT_DOUBLE_EQ(l.GHBJ, s.GHBJ);
        EXPECT_DOUBLE_EQ(l.GHTotal, s.GHTotal);
        EXPECT_EQ(l.GHDate.date(), s.date);
        EXPECT_EQ(l.Desp, QString::fromUtf8(s.desp));
        // Partial payments leave the extension-interest flag at 0.
        EXPECT_EQ(l.YCGHLXGHStu, 0);
    }
    EXPECT_DOUBLE_EQ(loanTotals({l}).repaid, 180);
}

TEST(Repayment, FullPaymentSettlesTheLineWithItsFee) {
    QList<LoanLine> lines = exampleLines();
    lines[1].YCGHLX = 6;
    lines[1].OutTimeCust = 3;
    applyRepayment(lines[0], paid(1060, RepayInFull, QDate(2024, 2, 9)));
    // A partly repaid line comes before the first unpaid one.
    applyRepayment(lines[2], paid(10, RepayInPart, QDate(2024, 3, 1)));
    // The partly repaid row 2 is picked ahead of the first unpaid row 1.
    EXPECT_EQ(lineToSettle(lines), 2);
    applyRepayment(lines[2], paid(1010, RepayInFull, QDate(2024, 3, 2)));
    ASSERT_EQ(lineToSettle(lines), 1);

    const RepaymentDue due = repaymentDueOf(lines[1]);
    // The due is 1000 principal, 40 interest, 6 extension interest and a fee of 3, making 1049. A
    // fee of 0.004 rounds away, giving 1046.
    EXPECT_DOUBLE_EQ(amountDue(due, due.OutTimeCust), 1049);
    EXPECT_DOUBLE_EQ(amountDue(due, 0.004), 1046);  // rounded to cents
    // The question uses the fee passed in (4) rather than the stored 3, so the total is 1050.
    EXPECT_EQ(fullRepaymentQuestion(lines[1], 4),
              QStringLiteral("您确认选定还贷记录已经归还吗？\n本次需归还约定还贷：1040.00\n"
                             "本次需归还延期利息：6.00\n本次需归还逾期手续费：4.00\n已归还：0.00\n"
                             "合计需归还：1050.00\n确认后，该还贷记录将不能再更改！"));
    // Full repayment stores the entered fee in OutTimeCust and marks extension interest repaid,
    // while GHTotal holds only the scheduled 1040.
    applyRepayment(lines[1], paid(1050, RepayInFull, QDate(2024, 3, 9), 4));
    const LoanLine& l = lines[1];
    EXPECT_EQ(l.GHStu, Repaid);
    EXPECT_DOUBLE_EQ(l.GHTotal, 1040);
    EXPECT_DOUBLE_EQ(l.GHBJ, 1000);
    EXPECT_DOUBLE_EQ(l.GHLX, 40);
    EXPECT_DOUBLE_EQ(l.OutTimeCust, 4);
    EXPECT_EQ(l.YCGHLXGHStu, 1);
    EXPECT_EQ(l.Desp, QStringLiteral(">24-03-09还1050;"));
    // Returns -1 once no line is left to settle.
    EXPECT_EQ(lineToSettle(lines), -1);
    EXPECT_TRUE(allLinesRepaid(lines));
}

TEST(Repayment, TypedAmountComparesWithTheDueInCents) {
    const struct {
        double amount;
        AmountVsDue expected;
    } cases[] = {{1065, AmountVsDue::Equal},
                 {1064.999, AmountVsDue::Equal},
                 {1064.99, AmountVsDue::Less},
                 {30, AmountVsDue::Less},
                 {1065.01, AmountVsDue::More}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Amounts are compared in cents, so 1064.999 counts as equal to 1065 while 1064.99 is
        // less.
        EXPECT_EQ(compareWithDue(c.amount, 1065), c.expected);
    }
}

TEST(Repayment, UndoFindsTheLastLineWithMoneyAndClearsIt) {
    QList<LoanLine> lines = exampleLines();
    EXPECT_EQ(lastRepaidLine(lines), -1);  // nothing to undo: only the totals are recomputed

    lines[0].ID = 41;
    lines[1].ID = 42;
    applyRepayment(lines[0], paid(1060, RepayInFull, QDate(2024, 2, 9), 2));
    applyRepayment(lines[1], paid(25, RepayInPart, QDate(2024, 3, 9)));
    lines[1].OutTimeCust = 7;
    // Picks the last line that has received money, here the partly paid row 1.
    ASSERT_EQ(lastRepaidLine(lines), 1);
    const QString desp = lines[1].Desp;
    // Undo returns the line's ID and what it received, and clears the status and received amounts.
    // The fee, Desp and GHDate stay.
    const UndoneRepayment u = undoRepayment(lines[1]);
    EXPECT_EQ(u.lineId, 42);
    EXPECT_DOUBLE_EQ(u.paidTotal, 25);
    EXPECT_EQ(lines[1].GHStu, Unpaid);
    EXPECT_DOUBLE_EQ(lines[1].GHTotal, 0);
    EXPECT_DOUBLE_EQ(lines[1].GHLX, 0);
    EXPECT_DOUBLE_EQ(lines[1].GHBJ, 0);
    EXPECT_DOUBLE_EQ(lines[1].OutTimeCust, 7);
    EXPECT_EQ(lines[1].Desp, desp);
    EXPECT_EQ(lines[1].GHDate.date(), QDate(2024, 3, 9));

    ASSERT_EQ(lastRepaidLine(lines), 0);
    // The first line gives back its GHTotal of 1060, without the fee of 2.
    EXPECT_DOUBLE_EQ(undoRepayment(lines[0]).paidTotal, 1060);
    EXPECT_EQ(lines[0].YCGHLXGHStu, 1);  // stays as it was
    EXPECT_DOUBLE_EQ(loanTotals(lines).repaid, 0);
}
