/*
 * Checks generateSchedule and its date and rate helpers against worked repayment schedules for
 * every ScheduleMethod. Each test goes through generate, which plays the user: it answers the
 * clear-unpaid question with a fixed yes or no and records the parameters the dialog was shown
 * with. It then lets the test change those parameters and steps the dialog's base date to the
 * first due date with dialogNextDate. generateSchedule rewrites the line list in place and may
 * move ScheduleState, so tests that check the state pass their own, and the rest get a fresh one
 * per call. Expected rows are compared by expectLines, and the last test checks invariants across
 * every method, unit, interest basis and count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "example_loan.h"
#include "frame/input_limits.h"
#include "frame/number_format.h"
#include "loans/interest.h"
#include "loans/loan_totals.h"
#include "loans/schedule.h"

using namespace kelvane;
using kelvane::test::exampleLoan;

namespace {

// Runs a method with the dialog accepted as proposed, or as changed by `adjust`.
struct Generated {
    ScheduleOutcome outcome;
    // The input lines as generateSchedule left them, kept or cleared, with any new lines added.
    QList<LoanLine> lines;
    // Copied before adjust and before the date step, so it holds the proposal itself.
    ScheduleParameters shown;  // what the dialog was shown with
    // How often the clear-unpaid question was asked; single-line methods and early refusals leave
    // it at 0.
    int questions = 0;
};

// By default the line list is empty, clearing is answered yes, the proposal is accepted unchanged
// and the state is fresh; passing a state lets a test see how a run moves it, or that a refused
// run leaves it alone.
Generated generate(ScheduleMethod method, const LoanTerms& terms, QList<LoanLine> lines = {},
                   bool clear = true, std::function<void(ScheduleParameters&)> adjust = nullptr,
                   ScheduleState* state = nullptr) {
    Generated g;
    // Used when no state is passed, so such calls start from a default ScheduleState.
    ScheduleState own;
    ScheduleDialogs dialogs;
    // Counts each question and answers with the fixed clear choice.
    dialogs.askClearUnpaid = [&] {
        ++g.questions;
        return clear;
    };
    dialogs.askParameters = [&](ScheduleParameters& q) {
        g.shown = q;
        if (adjust)
            adjust(q);
        // The dialog's date is the base the user sees, and one step gives the first due date; for
        // example, month base 2024-01-09 becomes 2024-02-09, the first EqualPrincipal row.
        q.date = dialogNextDate(q.unit, q.date, q.stepDays);
        // Always accepts; the cancel test builds its own ScheduleDialogs instead.
        return true;
    };
    // generateSchedule edits g.lines in place, so the input is copied there first.
    g.lines = lines;
    g.outcome = generateSchedule(method, terms, g.lines, state ? *state : own, dialogs);
    return g;
}

// One expected line: its due date in ISO form, the balance before it, the principal, interest and
// total paid, and the days its interest covers.
struct Row {
    const char* date;
    double bjLift, payBJ, payLX, payTotal;
    int jxDays;
};

// Amounts are compared within the tolerance, while dates, SortIdx and JXDays must match exactly.
void expectLines(const QList<LoanLine>& lines, const std::vector<Row>& rows, double tolerance) {
    // A failed ASSERT leaves only this helper, so the loop never indexes past either list.
    ASSERT_EQ(lines.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LoanLine& l = lines[qsizetype(i)];
        const Row& r = rows[i];
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        // SortIdx numbers the lines from 1 with no gaps.
        EXPECT_EQ(l.SortIdx, int(i) + 1);
        EXPECT_EQ(l.YDDate, QDate::fromString(QString::fromLatin1(r.date), Qt::ISODate));
        // GHDate also carries a time; only its date must equal the due date.
        EXPECT_EQ(l.GHDate.date(), l.YDDate);
        EXPECT_NEAR(l.BJLift, r.bjLift, tolerance);
        EXPECT_NEAR(l.PayBJ, r.payBJ, tolerance);
        EXPECT_NEAR(l.PayLX, r.payLX, tolerance);
        EXPECT_NEAR(l.PayTotal, r.payTotal, tolerance);
        EXPECT_EQ(l.JXDays, r.jxDays);
        // Every line a schedule makes starts Unpaid.
        EXPECT_EQ(l.GHStu, Unpaid);
    }
}

}  // namespace

// The rows below show the example loan as 3000 of principal at 2 % a month, lent 2024-01-10 and
// due 2024-04-10, 91 days.
TEST(Schedule, WorkedExamplesOfEveryMethod) {
    struct Case {
        ScheduleMethod method;
        std::vector<Row> rows;
    };
    // Arrears methods start from 2024-01-09, the day before the loan date, so the first month has
    // 31 days and interest is 2 % of each balance: 60, 40, 20. Advance methods put an interest
    // line on the loan date for a nominal 30 days and leave the last line without interest. Once
    // charges three months, 180, over all 91 days.
    const Case cases[] = {
        {ScheduleMethod::Once, {{"2024-04-10", 3000, 3000, 180, 3180, 91}}},
        {ScheduleMethod::InterestFirst,
         {{"2024-01-10", 3000, 0, 180, 180, 91}, {"2024-04-10", 3000, 3000, 0, 3000, 0}}},
        {ScheduleMethod::EqualPrincipal,
         {{"2024-02-09", 3000, 1000, 60, 1060, 31},
          {"2024-03-09", 2000, 1000, 40, 1040, 29},
          {"2024-04-09", 1000, 1000, 20, 1020, 31}}},
        {ScheduleMethod::EqualPrincipalAdvance,
         {{"2024-01-10", 3000, 0, 60, 60, 30},
          {"2024-02-10", 3000, 1000, 60, 1060, 31},
          {"2024-03-10", 2000, 1000, 40, 1040, 29},
          {"2024-04-10", 1000, 1000, 0, 1000, 0}}},
        {ScheduleMethod::PeriodicInterest,
         {{"2024-02-09", 3000, 0, 60, 60, 31},
          {"2024-03-09", 3000, 0, 60, 60, 29},
          {"2024-04-09", 3000, 3000, 60, 3060, 31}}},
        {ScheduleMethod::PeriodicInterestAdvance,
         {{"2024-01-10", 3000, 0, 60, 60, 30},
          {"2024-02-10", 3000, 0, 60, 60, 31},
          {"2024-03-10", 3000, 0, 60, 60, 29},
          {"2024-04-10", 3000, 3000, 0, 3000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.method));
        const Generated g = generate(c.method, exampleLoan());
        EXPECT_EQ(g.outcome.result, ScheduleOutcome::Done);
        // No line falls after the loan's end date, so JDEnd stays where it was.
        EXPECT_EQ(g.outcome.JDEnd, QDate(2024, 4, 10));
        EXPECT_TRUE(g.outcome.notices.isEmpty());
        expectLines(g.lines, c.rows, 1e-9);
    }
}

TEST(Schedule, EqualInstalmentsWorkedExample) {
    // The dialog proposes 12 monthly instalments, and the test cuts that to 3.
    const Generated g = generate(ScheduleMethod::Annuity, exampleLoan(), {}, true,
                                 [](ScheduleParameters& q) { q.count = 3; });
    ASSERT_EQ(g.outcome.result, ScheduleOutcome::Done);
    EXPECT_EQ(g.shown.count, 12);  // proposed for equal instalments
    EXPECT_TRUE(g.shown.monthly);
    // The instalment keeps full precision: 3000 × 0.02 / (1 − 1.02^−3) is about 1040.264, while
    // each PayTotal below is rounded to 1040.26.
    EXPECT_NEAR(g.lines[0].PayBJ + g.lines[0].PayLX, 1040.2640177754517, 1e-12);
    // Each line's interest is 2 % of the balance before it, for example 2019.7359822 × 0.02 =
    // 40.3947196, and its principal is the instalment minus that interest.
    expectLines(g.lines,
                {{"2024-02-09", 3000, 980.2640178, 60, 1040.26, 31},
                 {"2024-03-09", 2019.7359822, 999.8692982, 40.3947196, 1040.26, 29},
                 {"2024-04-09", 1019.8666840, 1019.8666840, 20.3973337, 1040.26, 31}},
                1e-7);
    // The principal of the three lines adds up to the loan, so none is left unscheduled.
    EXPECT_LT(std::fabs(unscheduledPrincipal(g.lines)), 1e-9);
}

TEST(Schedule, DialogIsShownWithProposedCountBaseAndStyle) {
    struct Case {
        ScheduleMethod method;
        int style;
        QDate base;
    };
    // Arrears methods propose the day before the loan date as the base and advance methods the
    // loan date itself; only EqualPrincipal is shown with its own style.
    const Case cases[] = {
        {ScheduleMethod::EqualPrincipal, StyleEqualPrincipal, QDate(2024, 1, 9)},
        {ScheduleMethod::EqualPrincipalAdvance, StyleInterestOnly, QDate(2024, 1, 10)},
        {ScheduleMethod::PeriodicInterest, StyleInterestOnly, QDate(2024, 1, 9)},
        {ScheduleMethod::PeriodicInterestAdvance, StyleInterestOnly, QDate(2024, 1, 10)},
    };
    for (const Case& c : cases) {
        const Generated g = generate(c.method, exampleLoan());
        EXPECT_EQ(g.shown.style, c.style);
        EXPECT_EQ(g.shown.count, 3);  // Round(91 / 30)
        EXPECT_EQ(g.shown.unit, UnitMonth);
        EXPECT_EQ(g.shown.date, c.base);
        // With no lines given, nothing is kept ahead of the new schedule.
        EXPECT_FALSE(g.shown.hasKeptLines);
        // The clear-unpaid question is asked even when the list is empty.
        EXPECT_EQ(g.questions, 1);
    }
}

TEST(Schedule, MonthEndsFollowTheAnchorDay) {
    LoanTerms t = exampleLoan();
    // With the loan date on the 31st, the arrears base is 2024-01-30, so the anchor day is the
    // 30th, cut short in shorter months.
    t.JDStart = QDate(2024, 1, 31);
    t.JDEnd = QDate(2024, 4, 30);
    Generated g = generate(ScheduleMethod::EqualPrincipal, t);
    ASSERT_EQ(g.lines.size(), 3);
    EXPECT_EQ(g.lines[0].YDDate, QDate(2024, 2, 29));  // 30 and 31 do not exist in a leap February
    // The date goes back to the 30th in March, once the month allows it.
    EXPECT_EQ(g.lines[1].YDDate, QDate(2024, 3, 30));
    EXPECT_EQ(g.lines[2].YDDate, QDate(2024, 4, 30));

    // Anchor day 1 becomes 31: after the dialog's first date, every date is a month end.
    t.JDStart = QDate(2024, 3, 1);
    t.JDEnd = QDate(2024, 9, 1);
    g = generate(ScheduleMethod::EqualPrincipal, t);
    // 2024-03-01 to 2024-09-01 is 184 days, so Round(184 / 30) proposes 6 months.
    ASSERT_EQ(g.lines.size(), 6);
    EXPECT_EQ(g.lines[0].YDDate, QDate(2024, 3, 29));  // base 02-29 keeps its own day
    EXPECT_EQ(g.lines[1].YDDate, QDate(2024, 4, 30));
    EXPECT_EQ(g.lines[2].YDDate, QDate(2024, 5, 31));
    EXPECT_EQ(g.lines[3].YDDate, QDate(2024, 6, 30));
    EXPECT_EQ(g.lines[5].YDDate, QDate(2024, 8, 31));
    // The last line, 2024-08-31, falls before the end date, so JDEnd is kept.
    EXPECT_EQ(g.outcome.JDEnd, QDate(2024, 9, 1));
}

TEST(Schedule, GetNextDateSteps) {
    ScheduleState arrears;
    // Anchored on the 31st, arrears uses the 30th and advance the 31st, each cut to the month's
    // last day where needed.
    arrears.AnchorDate = QDate(2023, 1, 31);
    ScheduleState advance = arrears;
    advance.PayInAdvance = true;
    // StepDays gives the UnitCustom step, 45 days in the last case.
    advance.StepDays = 45;
    struct Case {
        const ScheduleState* state;
        int unit;
        QDate from;
        QDate to;
    };
    // 2023-11-30, a month end, goes a quarter on to 2024-02-29 under the 31st anchor, while
    // 2023-10-15 keeps its own day. The fixed-day units add 1, 10, 15 or StepDays days; for
    // example, 2024-02-25 plus 10 passes the leap day and gives 2024-03-06.
    const Case cases[] = {
        {&arrears, UnitMonth, QDate(2023, 1, 30), QDate(2023, 2, 28)},
        {&arrears, UnitMonth, QDate(2023, 3, 30), QDate(2023, 4, 30)},
        {&advance, UnitMonth, QDate(2023, 12, 31), QDate(2024, 1, 31)},
        {&advance, UnitMonth, QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {&advance, UnitQuarter, QDate(2023, 11, 30), QDate(2024, 2, 29)},
        {&advance, UnitQuarter, QDate(2023, 10, 15), QDate(2024, 1, 15)},
        {&advance, UnitYear, QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {&advance, UnitDay, QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {&advance, UnitTenDays, QDate(2024, 2, 25), QDate(2024, 3, 6)},
        {&advance, UnitFifteenDays, QDate(2023, 12, 20), QDate(2024, 1, 4)},
        {&advance, UnitCustom, QDate(2024, 1, 1), QDate(2024, 2, 15)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDate(c.unit, c.from, *c.state), c.to)
            << c.unit << " " << c.from.toString(Qt::ISODate).toStdString();
    // The month-term box anchors on the loan date; in arrears the day is one earlier.
    ScheduleState term;
    // In arrears, three months from the 31st land on the 30th, 2024-04-30, and the call stores the
    // loan date as AnchorDate.
    EXPECT_EQ(monthTermEnd(QDate(2024, 1, 31), 3, term), QDate(2024, 4, 30));
    EXPECT_EQ(term.AnchorDate, QDate(2024, 1, 31));
    term.PayInAdvance = true;
    // In advance the loan date's own day is used, cut to 2024-02-29 in February.
    EXPECT_EQ(monthTermEnd(QDate(2024, 1, 31), 1, term), QDate(2024, 2, 29));
    EXPECT_EQ(monthTermEnd(QDate(2024, 1, 10), 12, term), QDate(2025, 1, 10));
    // The dialog's rule keeps the base date's own day.
    EXPECT_EQ(dialogNextDate(UnitMonth, QDate(2024, 1, 31), 0), QDate(2024, 2, 29));
    EXPECT_EQ(dialogNextDate(UnitMonth, QDate(2024, 1, 9), 0), QDate(2024, 2, 9));
    // UnitCustom steps by the days given: 2024-01-09 plus 20 is 2024-01-29.
    EXPECT_EQ(dialogNextDate(UnitCustom, QDate(2024, 1, 9), 20), QDate(2024, 1, 29));
}

TEST(Schedule, RateConversionBetweenUnits) {
    // monthlyRate turns a rate per unit into a rate per month, counting a month as 30 days (0.1 ×
    // 30 = 3), and rateInUnit turns it back into the given unit.
    EXPECT_NEAR(monthlyRate(UnitDay, 0.1, 0), 3, 1e-12);
    EXPECT_NEAR(rateInUnit(UnitMonth, monthlyRate(UnitDay, 0.1, 0), 0), 3, 1e-12);
    // 6 a quarter is 2 a month, which is 24 a year.
    EXPECT_NEAR(rateInUnit(UnitYear, monthlyRate(UnitQuarter, 6, 0), 0), 24, 1e-12);
    EXPECT_NEAR(rateInUnit(UnitCustom, monthlyRate(UnitCustom, 1, 20), 20), 1, 1e-12);
    // 1 per 15 days is 2 a month, which is 2 / 3 per 10 days.
    EXPECT_NEAR(rateInUnit(UnitTenDays, monthlyRate(UnitFifteenDays, 1, 0), 0), 2.0 / 3, 1e-12);

    // A daily loan scheduled monthly: 0.1 % a day is 3 % a month, 90 per period.
    LoanTerms t = exampleLoan();
    t.LLType = UnitDay;
    t.LLRate = 0.1;
    const Generated g =
        generate(ScheduleMethod::PeriodicInterest, t, {}, true, [](ScheduleParameters& q) {
            q.unit = UnitMonth;
            q.count = 3;
        });
    ASSERT_EQ(g.lines.size(), 3);
    EXPECT_EQ(g.shown.count, 91);  // the loan's own unit counts days
    EXPECT_NEAR(g.lines[0].PayLX, 90, 1e-9);
}

TEST(Schedule, SingleLineMethodsCheckTheTermAgainstTheUnit) {
    struct Case {
        int unit;
        int days;
        QString refusal;
        QString notice;
    };
    // A month term of 20 days is refused and one of 27 accepted, and a quarter term of 88 days is
    // refused and one of 89 accepted. A year term of 300 days goes through with a notice, and one
    // of 359 days without one.
    const Case cases[] = {
        {UnitMonth, 20, kShorterThanMonth, {}},
        {UnitQuarter, 20, kShorterThanMonth, {}},
        {UnitQuarter, 88, kShorterThanQuarter, {}},
        {UnitDay, 20, {}, {}},
        {UnitMonth, 27, {}, {}},
        {UnitQuarter, 89, {}, {}},
        {UnitYear, 300, {}, kShorterThanYear},
        {UnitYear, 359, {}, {}},
    };
    // Both single-line methods apply the same checks.
    for (ScheduleMethod method : {ScheduleMethod::Once, ScheduleMethod::InterestFirst}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.unit << " " << c.days);
            LoanTerms t = exampleLoan();
            t.LLType = c.unit;
            t.JDEnd = t.JDStart.addDays(c.days);
            const Generated g = generate(method, t);
            // These methods never ask about clearing unpaid lines.
            EXPECT_EQ(g.questions, 0);
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(g.outcome.result, ScheduleOutcome::Refused);
                EXPECT_EQ(g.outcome.refusal, c.refusal);
                EXPECT_TRUE(g.lines.isEmpty());
                continue;
            }
            EXPECT_EQ(g.outcome.result, ScheduleOutcome::Done);
            EXPECT_EQ(g.outcome.notices,
                      c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
            // For each accepted case the last line falls on the loan's end date.
            EXPECT_EQ(g.lines.last().YDDate, t.JDEnd);
        }
    }
}

TEST(Schedule, YearLoanShorterThanAYearIsChargedByTheDay) {
    LoanTerms t = exampleLoan();
    // 12 % a year on 36500 for 300 days gives 36500 × 0.12 / 365 × 300 = 3600, a charge by the day
    // rather than a whole year's interest.
    t.LLType = UnitYear;
    t.LLRate = 12;
    t.Total = 36500;
    t.JDEnd = t.JDStart.addDays(300);
    const Generated g = generate(ScheduleMethod::Once, t);
    EXPECT_EQ(g.outcome.notices, QStringList{kShorterThanYear});
    EXPECT_NEAR(g.lines[0].PayLX, 3600, 1e-9);
}

TEST(Schedule, RefusalsBeforeAnyChange) {
    // One existing line, to show that a refusal leaves the list as it was given.
    LoanLine kept;
    kept.SortIdx = 1;
    kept.YDDate = QDate(2024, 2, 10);
    kept.BJLift = 3000;
    kept.PayBJ = 1000;
    kept.PayTotal = 1060;
    const QList<LoanLine> existing{kept};

    LoanTerms custom = exampleLoan();
    custom.LLType = UnitCustom;
    // Every method refuses a custom-unit loan before the clearing question is asked.
    for (ScheduleMethod m : kScheduleMethods) {
        const Generated g = generate(m, custom, existing);
        EXPECT_EQ(g.outcome.refusal, kNoCustomPeriod) << int(m);
        EXPECT_EQ(g.lines.size(), 1);
        EXPECT_EQ(g.questions, 0);
    }
    // FDJX values 1 and 2 are refused for equal instalments.
    for (int basis : {1, 2}) {
        LoanTerms t = exampleLoan();
        t.FDJX = basis;
        const Generated g = generate(ScheduleMethod::Annuity, t, existing);
        EXPECT_EQ(g.outcome.refusal, kAnnuityNotTiered);
        EXPECT_EQ(g.lines.size(), 1);
    }
}

TEST(Schedule, ChoicesLeftOpenAreRefusedOrDefined) {
    // A count of 0 typed into the dialog is refused.
    for (ScheduleMethod m : {ScheduleMethod::EqualPrincipal, ScheduleMethod::Annuity,
                             ScheduleMethod::PeriodicInterestAdvance}) {
        const Generated g =
            generate(m, exampleLoan(), {}, true, [](ScheduleParameters& q) { q.count = 0; });
        EXPECT_EQ(g.outcome.result, ScheduleOutcome::Refused);
        EXPECT_EQ(g.outcome.refusal, kNoPeriodCount);
        EXPECT_TRUE(g.lines.isEmpty());
    }
    // A custom dialog unit without days on a monthly loan is refused like a custom loan.
    Generated g = generate(ScheduleMethod::EqualPrincipal, exampleLoan(), {}, true,
                           [](ScheduleParameters& q) { q.unit = UnitCustom; });
    EXPECT_EQ(g.outcome.refusal, kNoCustomPeriod);
    // ... and scheduled when the dialog gives them.
    g = generate(ScheduleMethod::EqualPrincipal, exampleLoan(), {}, true,
                 [](ScheduleParameters& q) {
                     q.unit = UnitCustom;
                     q.stepDays = 45;
                     q.count = 2;
                 });
    ASSERT_EQ(g.lines.size(), 2);
    EXPECT_EQ(g.lines[1].YDDate, g.lines[0].YDDate.addDays(45));
    EXPECT_NEAR(g.lines[1].PayLX, 1500 * 3.0 / 100, 1e-9);  // 2 % a month is 3 % per 45 days

    // Equal instalments at zero rate: equal principal, no interest.
    LoanTerms free = exampleLoan();
    free.LLRate = 0;
    g = generate(ScheduleMethod::Annuity, free, {}, true,
                 [](ScheduleParameters& q) { q.count = 3; });
    ASSERT_EQ(g.lines.size(), 3);
    for (const LoanLine& l : g.lines) {
        EXPECT_NEAR(l.PayBJ, 1000, 1e-9);
        EXPECT_EQ(l.PayLX, 0);
        // At a zero rate the total must still be a finite number.
        EXPECT_TRUE(std::isfinite(l.PayTotal));
    }
}

// Terms out of range, too many lines, dates past 9999-12-31 and interest that
// overflows are refused, and a refused run leaves the lines and state as they were.
TEST(Schedule, LimitsAreRefusedWithoutAChange) {
    // 3000 repaid lines, which stay in the list whatever the clearing answer.
    QList<LoanLine> repaid;
    for (int i = 0; i < 3000; ++i)
        repaid << test::loanLine(QDate(2014, 1, 1).addDays(i), 3000, 0, 1, Repaid);
    // A loan at 0.1 % a day, so the dialog's proposed count is in days.
    const auto daily = [] {
        LoanTerms t = exampleLoan();
        t.LLType = UnitDay;
        t.LLRate = 0.1;
        return t;
    };
    // Builds an adjust that sets the dialog count to n.
    const auto count = [](int n) { return [n](ScheduleParameters& q) { q.count = n; }; };
    struct Case {
        const char* what;
        ScheduleMethod method;
        LoanTerms terms;
        QList<LoanLine> lines;
        std::function<void(ScheduleParameters&)> adjust;
        QString refusal;
    };
    // Each of these terms breaks one limit: a start in 1899, an end in year 10000, an amount of
    // 1e13, a rate of 1000, or a schedule that runs past 9999-12-31.
    LoanTerms early = exampleLoan(), late = exampleLoan(), big = exampleLoan(),
              steep = exampleLoan(), lastYear = exampleLoan(), overflow = daily();
    early.JDStart = QDate(1899, 12, 31);
    late.JDEnd = QDate(10000, 1, 1);
    big.Total = 1e13;
    steep.LLRate = 1000;
    lastYear.JDStart = QDate(9999, 11, 1);
    lastYear.JDEnd = QDate(9999, 12, 31);
    overflow.LLRate = 999;
    // The line limit is 3660 with kept lines included, so 3661 new lines, 3000 kept plus 999, and
    // 3659 kept plus the two InterestFirst lines all exceed it. Monthly lines from the 9999-10-31
    // base reach 9999-12-31 in two steps, so a third step leaves year 9999. In advance, the lines
    // fall on 11-01, 12-01 and then 10000-01-01. At 999 % a day over 600 months, the
    // equal-instalment result is not finite.
    const Case cases[] = {
        {"start before 1900", ScheduleMethod::Once, early, {}, nullptr, kDateOutOfRange},
        {"end after 9999", ScheduleMethod::Annuity, late, {}, nullptr, kDateOutOfRange},
        {"amount", ScheduleMethod::EqualPrincipal, big, {}, nullptr, kAmountOutOfRange},
        {"rate", ScheduleMethod::PeriodicInterest, steep, {}, nullptr, kRateOutOfRange},
        {"count", ScheduleMethod::EqualPrincipal, daily(), {}, count(3661), kTooManyLines},
        {"kept and new lines", ScheduleMethod::PeriodicInterest, daily(), repaid, count(999),
         kTooManyLines},
        {"a single period after too many lines", ScheduleMethod::InterestFirst, daily(),
         repaid + repaid.mid(0, 659), nullptr, kTooManyLines},
        {"months past 9999",
         ScheduleMethod::EqualPrincipal,
         lastYear,
         {},
         count(3),
         kBeyondLatestDate},
        {"advance interest past 9999",
         ScheduleMethod::EqualPrincipalAdvance,
         lastYear,
         {},
         count(2),
         kBeyondLatestDate},
        {"annuity overflow", ScheduleMethod::Annuity, overflow, {}, count(600), kNotFiniteResult},
    };
    for (const Case& c : cases) {
        ScheduleState state;
        // A state other than the default, to show that a refused run leaves it as it was.
        state.StepDays = 7;
        state.AnchorDate = QDate(2020, 5, 5);
        const Generated g = generate(c.method, c.terms, c.lines, true, c.adjust, &state);
        EXPECT_EQ(g.outcome.result, ScheduleOutcome::Refused) << c.what;
        EXPECT_EQ(g.outcome.refusal, c.refusal) << c.what;
        // JDEnd comes back as given.
        EXPECT_EQ(g.outcome.JDEnd, c.terms.JDEnd) << c.what;
        EXPECT_EQ(g.lines.size(), c.lines.size()) << c.what;
        EXPECT_EQ(state.StepDays, 7) << c.what;
        EXPECT_EQ(state.AnchorDate, QDate(2020, 5, 5)) << c.what;
    }
    // Up to the limit a schedule is built, to the last day of 9999.
    Generated g = generate(ScheduleMethod::EqualPrincipal, daily(), repaid, true, count(660));
    EXPECT_EQ(g.outcome.result, ScheduleOutcome::Done) << g.outcome.refusal.toStdString();
    EXPECT_EQ(g.lines.size(), kMaxScheduleLines);
    // Two months from the 9999-10-31 base end on 9999-12-31, the last date allowed.
    g = generate(ScheduleMethod::EqualPrincipal, lastYear, {}, true, count(2));
    EXPECT_EQ(g.outcome.result, ScheduleOutcome::Done) << g.outcome.refusal.toStdString();
    EXPECT_EQ(g.outcome.JDEnd, QDate(9999, 12, 31));
}

TEST(Schedule, NoToClearingAppendsAfterTheUnpaidLines) {
    const Generated first = generate(ScheduleMethod::EqualPrincipal, exampleLoan());
    QList<LoanLine> lines = first.lines;
    lines.removeLast();  // 1000 of principal left to schedule after 2024-03-09
    ScheduleState state;
    // Answering no to clearing keeps both unpaid lines, and the own state shows where the new
    // schedule is anchored.
    const Generated g = generate(
        ScheduleMethod::PeriodicInterest, exampleLoan(), lines, false,
        [](ScheduleParameters& q) { q.count = 2; }, &state);
    ASSERT_EQ(g.lines.size(), 4);
    EXPECT_TRUE(g.shown.hasKeptLines);
    // The dialog base is the last kept line's date, and the anchor is the day after it.
    EXPECT_EQ(g.shown.date, QDate(2024, 3, 9));
    EXPECT_EQ(state.AnchorDate, QDate(2024, 3, 10));
    // New lines carry on the numbering after the two kept ones.
    EXPECT_EQ(g.lines[2].SortIdx, 3);
    EXPECT_EQ(g.lines[2].YDDate, QDate(2024, 4, 9));
    EXPECT_EQ(g.lines[3].YDDate, QDate(2024, 5, 9));
    EXPECT_NEAR(g.lines[2].BJLift, 1000, 1e-9);
    EXPECT_NEAR(g.lines[3].PayBJ, 1000, 1e-9);
    // Interest runs from 2024-03-09, the last kept date, to 2024-04-09: 31 days.
    EXPECT_EQ(g.lines[2].JXDays, 31);
    EXPECT_EQ(g.outcome.JDEnd, QDate(2024, 5, 9));  // pushed out to the last line
    // Kept and new principal together cover the loan.
    EXPECT_TRUE(coversPrincipal(g.lines));
}

TEST(Schedule, YesToClearingKeepsOnlyRepaidLinesAndCancelKeepsTheClearing) {
    QList<LoanLine> lines = generate(ScheduleMethod::EqualPrincipal, exampleLoan()).lines;
    // One Repaid and one PartlyRepaid line ahead of an unpaid one.
    lines[0].GHStu = Repaid;
    lines[1].GHStu = PartlyRepaid;
    ScheduleDialogs dialogs;
    dialogs.askClearUnpaid = [] { return true; };
    // The dialog is cancelled after clearing was answered yes.
    dialogs.askParameters = [](ScheduleParameters&) { return false; };
    ScheduleState state;
    const ScheduleOutcome o =
        generateSchedule(ScheduleMethod::EqualPrincipal, exampleLoan(), lines, state, dialogs);
    EXPECT_EQ(o.result, ScheduleOutcome::Cancelled);
    // Clearing removed the partly repaid line along with the unpaid one, and the cancel did not
    // bring them back.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].GHStu, Repaid);
    // PayInAdvance is still false after the cancel.
    EXPECT_TRUE(state.PayInAdvance == false);
}

TEST(Schedule, FirstDayCountsOnlyOnTheFirstLineOfANewSchedule) {
    LoanTerms t = exampleLoan();
    // SRJX adds the first day to the first line's interest days.
    t.SRJX = true;
    t.monthLXType = 1;  // by actual days, so one more day shows in the interest
    Generated g = generate(ScheduleMethod::EqualPrincipal, t);
    EXPECT_EQ(g.lines[0].JXDays, 32);
    // 3000 at 2 % per 30 days, for 32 days, gives 64.
    EXPECT_NEAR(g.lines[0].PayLX, 3000 * 2.0 / 30 * 32 / 100, 1e-9);
    EXPECT_EQ(g.lines[1].JXDays, 29);

    g = generate(ScheduleMethod::PeriodicInterestAdvance, t);
    // In advance the first line covers 30 nominal days plus the first day.
    EXPECT_EQ(g.lines[0].JXDays, 31);
    g = generate(ScheduleMethod::Once, t);
    // Once covers all 91 days plus one.
    EXPECT_EQ(g.lines[0].JXDays, 92);

    // With a kept line the next schedule starts from its date, no extra day.
    QList<LoanLine> kept = generate(ScheduleMethod::EqualPrincipal, t).lines.mid(0, 1);
    kept[0].GHStu = Repaid;
    g = generate(ScheduleMethod::EqualPrincipal, t, kept, true,
                 [](ScheduleParameters& q) { q.count = 2; });
    // The first new line has 29 days, from 02-09 to 03-09, with no day added.
    EXPECT_EQ(g.lines[1].JXDays, 29);
}

// Days of a rate unit in the interest rule (a quarter is 90 days there).
double interestLength(int unit, int stepDays) {
    return unit == UnitQuarter ? 90 : unitDays(unit, stepDays);
}

// Every method, unit, basis and count: the lines chain down the principal, the
// interest periods tile the term, each line's interest is that of its JXDays,
// and amounts add up.
TEST(Schedule, PropertiesHoldForEveryMethodUnitAndBasis) {
    // A month end in a leap year, the end of a short February, and a mid-December start that
    // crosses into a new year.
    const QDate starts[] = {QDate(2024, 1, 31), QDate(2023, 2, 28), QDate(2024, 12, 15)};
    for (ScheduleMethod m : kScheduleMethods) {
        // Once and InterestFirst use the loan's own rate and end date; Annuity is scheduled
        // monthly and is tried only with basis 0.
        const bool single = m == ScheduleMethod::Once || m == ScheduleMethod::InterestFirst;
        const bool annuity = m == ScheduleMethod::Annuity;
        const bool advance = !single && paysInAdvance(m);
        for (int unit = UnitDay; unit <= UnitCustom; ++unit)
            for (int basis = 0; basis <= (annuity ? 0 : 2); ++basis)
                for (const QDate& start : starts)
                    for (int count : {1, 2, 7, 13}) {
                        SCOPED_TRACE(testing::Message()
                                     << "method " << int(m) << " unit " << unit << " basis "
                                     << basis << " count " << count << " start "
                                     << start.toString(Qt::ISODate).toStdString());
                        LoanTerms t;
                        t.JDStart = start;
                        t.JDEnd = start.addDays(400);
                        t.Total = 123456.78;
                        t.LLType = unit;
                        t.LLRate = 1.5;
                        // 20 days for UnitCustom, the same step passed to the rate helpers below.
                        t.StepSays = 20;
                        t.FDJX = basis;
                        t.monthLXType = 1;  // interest proportional to the days of each period
                        const Generated g = generate(
                            m, t, {}, true, [&](ScheduleParameters& q) { q.count = count; });
                        ASSERT_EQ(g.outcome.result, ScheduleOutcome::Done);
                        const QList<LoanLine>& lines = g.lines;
                        ASSERT_FALSE(lines.isEmpty());

                        // The first line carries the whole loan, and each next balance is the
                        // previous one minus its principal.
                        EXPECT_NEAR(lines.first().BJLift, t.Total, 1e-6);
                        for (int i = 1; i < lines.size(); ++i) {
                            EXPECT_NEAR(lines[i].BJLift, lines[i - 1].BJLift - lines[i - 1].PayBJ,
                                        1e-6);
                            EXPECT_LT(lines[i - 1].YDDate, lines[i].YDDate);
                        }
                        // All of the principal is scheduled to within a cent.
                        EXPECT_LT(std::fabs(unscheduledPrincipal(lines)), 0.01);
                        // JDEnd moves out to the last line only when that line lies beyond the end
                        // date.
                        EXPECT_EQ(g.outcome.JDEnd, std::max(t.JDEnd, lines.last().YDDate));

                        // Annuity lines are monthly whatever the loan's unit, so its rate is
                        // converted to months.
                        const int chosen = annuity ? int(UnitMonth) : unit;
                        const double rate =
                            single ? t.LLRate
                                   : rateInUnit(chosen, monthlyRate(unit, t.LLRate, 20), 20);
                        qint64 interestDays = 0;
                        for (const LoanLine& l : lines) {
                            if (annuity) {
                                // Annuity totals are rounded to cents, so they may differ from
                                // their parts by half a cent.
                                EXPECT_NEAR(l.PayTotal, l.PayBJ + l.PayLX, 0.005 + 1e-9);
                                EXPECT_EQ(l.PayTotal, roundForDisplay(l.PayTotal, 2));
                            } else {
                                EXPECT_EQ(l.PayTotal, l.PayBJ + l.PayLX);
                            }
                            // Basis 0 charges interest on the balance, basis 2 on the whole-number
                            // part of the loan, and basis 1 on tieredPrincipal capped at the loan.
                            double principal = l.BJLift;
                            if (basis == 2)
                                principal = std::trunc(t.Total);
                            else if (basis == 1)
                                principal = std::min(tieredPrincipal(l.BJLift, t.Total), t.Total);
                            // Interest is principal × rate per period / days in the period ×
                            // JXDays / 100.
                            EXPECT_NEAR(
                                l.PayLX,
                                principal * rate / interestLength(chosen, 20) * l.JXDays / 100,
                                1e-6);
                            interestDays += l.JXDays;
                        }
                        // In arrears interest runs from the day before the loan date to the last
                        // date; in advance one nominal period is paid at the start and the
                        // rest up to the line before the last.
                        qint64 term = start.addDays(-1).daysTo(lines.last().YDDate);
                        if (single)
                            term = start.daysTo(t.JDEnd);
                        else if (advance)
                            term =
                                unitDays(chosen, 20) + start.daysTo(lines[lines.size() - 2].YDDate);
                        // For example, two monthly arrears periods from a 2024-01-31 start run
                        // from 2024-01-30 to 2024-03-30: 30 + 30 = 60 days.
                        EXPECT_EQ(interestDays, term);
                    }
    }
}
