/*
 * Exercises generateSchedule under financingScheduleRules with worked numbers for each repayment
 * method. It also covers the refusals and notices for one-off terms too short for their rate unit,
 * the payment-day rules, and interest in advance behind a paid line. A final sweep checks that
 * every method and unit keeps the principal chained and covered. contract builds LoanTerms, run
 * drives the generator with dialogs that accept everything and records any settlement-day
 * question, and expectRows compares the produced lines field by field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "financing/financing_schedule.h"
#include "loans/interest.h"
#include "loans/loan_totals.h"

using namespace kelvane;

namespace {

// A financing contract's terms: principal in yuan at a monthly rate from
// 15 Jan 2024, "首尾计息" off, whole periods.
LoanTerms contract(double total, double rate, const QDate& end,
                   const QDate& start = {2024, 1, 15}) {
    // Only start, end, principal, unit and rate are set; every other LoanTerms field keeps its
    // default.
    LoanTerms t;
    t.JDStart = start;
    t.JDEnd = end;
    t.Total = total;
    t.LLType = UnitMonth;
    t.LLRate = rate;
    return t;
}

struct Built {
    ScheduleOutcome outcome;
    QList<LoanLine> lines;
    QStringList questions;
};

// Runs a method under the financing rules with every question answered Yes and
// the dialog accepted as proposed, with the count given.
Built run(ScheduleMethod method, const LoanTerms& terms, int count = 0, int settlementDay = 0,
          QList<LoanLine> lines = {}) {
    Built r;
    r.lines = lines;
    // A count of 0 passes nullopt, so the dialog keeps the generator's proposed count; a positive
    // count overrides it.
    ScheduleDialogs dialogs = acceptedDialogs(count > 0 ? std::optional<int>(count) : std::nullopt);
    // The lambda captures r by reference; it only runs inside generateSchedule, while r is still
    // alive.
    dialogs.askSettlementDay = [&](int day) {
        r.questions << settlementDayQuestion(day);
        return true;
    };
    ScheduleState state;
    // r.lines is passed in, so the generator builds on lines already present, such as a repaid
    // line.
    r.outcome = generateSchedule(method, terms, r.lines, state, dialogs,
                                 financingScheduleRules(settlementDay, true));
    return r;
}

struct Row {
    const char* date;
    double bjLift, payBJ, payLX, payTotal;
    int jxDays;
};

// Besides the listed columns, every line must have GHDate on its due date and be Unpaid, since a
// fresh schedule records nothing as paid.
void expectRows(const QList<LoanLine>& lines, const std::vector<Row>& rows) {
    ASSERT_EQ(lines.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        const LoanLine& l = lines[qsizetype(i)];
        EXPECT_EQ(l.YDDate, QDate::fromString(QLatin1String(rows[i].date), Qt::ISODate));
        EXPECT_EQ(l.GHDate.date(), l.YDDate);
        EXPECT_NEAR(l.BJLift, rows[i].bjLift, 1e-6);
        EXPECT_NEAR(l.PayBJ, rows[i].payBJ, 1e-6);
        EXPECT_NEAR(l.PayLX, rows[i].payLX, 1e-6);
        EXPECT_NEAR(l.PayTotal, rows[i].payTotal, 1e-6);
        EXPECT_EQ(l.JXDays, rows[i].jxDays);
        EXPECT_EQ(l.GHStu, Unpaid);
    }
}

}  // namespace

TEST(FinancingSchedule, WorkedExamples) {
    const QDate april15(2024, 4, 15);
    // 100000 at 1.5 % a month over three months gives interest of 4500 in one line of 91 days.
    expectRows(run(ScheduleMethod::Once, contract(100000, 1.5, april15)).lines,
               {{"2024-04-15", 100000, 100000, 4500, 104500, 91}});
    // Interest only at 1500 a month. The days 31, 29 and 31 run to the day before each monthly
    // anniversary, and the principal rides on the last line.
    expectRows(run(ScheduleMethod::PeriodicInterest, contract(100000, 1.5, april15), 3).lines,
               {{"2024-02-14", 100000, 0, 1500, 1500, 31},
                {"2024-03-14", 100000, 0, 1500, 1500, 29},
                {"2024-04-14", 100000, 100000, 1500, 101500, 31}});
    // 90000 is repaid in three parts of 30000. Interest is 1 % of the balance still owed, giving
    // 900, 600 and 300.
    expectRows(run(ScheduleMethod::EqualPrincipal, contract(90000, 1, april15)).lines,
               {{"2024-02-14", 90000, 30000, 900, 30900, 30},
                {"2024-03-14", 60000, 30000, 600, 30600, 29},
                {"2024-04-14", 30000, 30000, 300, 30300, 31}});
    // Twelve level payments at 1 %: 1200 / (1 - 1.01^-12) gives 10661.854641. The first line pays
    // 1200 interest and 9461.854641 principal, leaving 110538.145358, whose interest is
    // 1105.381453.
    const Built annuity = run(ScheduleMethod::Annuity, contract(120000, 1, april15), 12);
    ASSERT_EQ(annuity.lines.size(), 12);
    expectRows(annuity.lines.mid(0, 2),
               {{"2024-02-14", 120000, 9461.854641, 1200, 10661.85, 31},
                {"2024-03-14", 110538.145358, 9556.473188, 1105.381453, 10661.85, 29}});
    // PayTotal is held rounded to cents (10661.85) while its principal and interest keep full
    // precision, so their unrounded sum is checked here.
    EXPECT_NEAR(annuity.lines[0].PayBJ + annuity.lines[0].PayLX, 10661.854641, 1e-6);
}

TEST(FinancingSchedule, OneOffTermsAreMeasuredFromTheirOwnLimits) {
    const QDate start(2024, 1, 15);
    struct Case {
        int days;
        int unit;
        const char* refusal;  // empty: built
        double interest;
        bool yearNotice;
    };
    const Case cases[] = {
        {27, UnitMonth, "借贷周期小于1月，请使用日利率！", 0, false},
        {28, UnitMonth, "", 1000, false},  // round(28 / 30) = one month
        {29, UnitMonth, "", 1000, false},  // 29 / 30 >= 0.9: one month
        {89, UnitQuarter, "借贷周期小于1季度，请使用日/月利率！", 0, false},
        {90, UnitQuarter, "", 1000, false},
        {359, UnitYear, "", 1000, true},  // 359 / 365 >= 0.9: a whole year
        {360, UnitYear, "", 1000, false},
    };
    // A shorter line of a monthly schedule is charged by the day: 26 days are 26/30 of a month.
    EXPECT_NEAR(GetLX(UnitMonth, 100000, start, start.addDays(26), 1, {}), 1000.0 * 26 / 30, 1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, unit " << c.unit);
        LoanTerms t = contract(100000, 1, start.addDays(c.days));
        t.LLType = c.unit;
        const Built r = run(ScheduleMethod::Once, t);
        // An empty refusal text marks a case that must build one line carrying one unit of
        // interest, 1000 at 1 %.
        if (*c.refusal) {
            EXPECT_EQ(r.outcome.result, ScheduleOutcome::Refused);
            EXPECT_EQ(r.outcome.refusal, QString::fromUtf8(c.refusal));
            EXPECT_TRUE(r.lines.isEmpty());
            continue;
        }
        ASSERT_EQ(r.lines.size(), 1);
        EXPECT_NEAR(r.lines[0].PayLX, c.interest, 1e-9);
        // Only the 359-day yearly case raises the short-year notice; at 360 days it is absent.
        EXPECT_EQ(r.outcome.notices.contains(
                      QStringLiteral("借贷周期小于1年，将按年息/365*天数计算利息！")),
                  c.yearNotice);
    }
}

TEST(FinancingSchedule, PaymentDaysFollowTheDayBeforeRuleAndTheSettlementDay) {
    // Financing on the 31st: payments on the 30th, in February on its last day.
    const Built end31 =
        run(ScheduleMethod::PeriodicInterest, contract(100000, 1, {2024, 5, 31}, {2024, 1, 31}), 3);
    ASSERT_EQ(end31.lines.size(), 3);
    // Starting on the 31st, the day before each anniversary is the 30th, clipped to the 29th in a
    // leap February.
    EXPECT_EQ(end31.lines[0].YDDate, QDate(2024, 2, 29));
    EXPECT_EQ(end31.lines[1].YDDate, QDate(2024, 3, 30));
    // On the 1st: payments on the month's last day.
    const Built first =
        run(ScheduleMethod::PeriodicInterest, contract(100000, 1, {2024, 5, 1}, {2024, 2, 1}), 2);
    // Starting on the 1st, the day before each anniversary is the previous month's last day.
    EXPECT_EQ(first.lines[0].YDDate, QDate(2024, 2, 29));
    EXPECT_EQ(first.lines[1].YDDate, QDate(2024, 3, 31));

    // Settlement day 20 from 15 Jan: six days of interest to the 20th, then the
    // 20th of each month, the last instalment on the maturity date.
    const Built settled =
        run(ScheduleMethod::PeriodicInterest, contract(100000, 3, {2024, 4, 25}), 3, 20);
    // Giving a settlement day asks exactly one question. run answers Yes, so the schedule is built
    // around the 20th.
    EXPECT_EQ(
        settled.questions,
        QStringList{QStringLiteral("您指定了 [月支付结算日]=20号，是否按结算日自动生成约定？")});
    // The first line runs 6 days at 100 a day (3000 / 30), giving 600. The last line runs 36 days
    // to maturity yet is charged one month, 3000.
    expectRows(settled.lines, {{"2024-01-20", 100000, 0, 600, 600, 6},
                               {"2024-02-20", 100000, 0, 3000, 3000, 31},
                               {"2024-03-20", 100000, 0, 3000, 3000, 29},
                               {"2024-04-25", 100000, 100000, 3000, 103000, 36}});
}

TEST(FinancingSchedule, InterestInAdvanceIsDatedOnTheFinancingDateBehindPaidLines) {
    LoanTerms t = contract(100000, 1, {2024, 7, 15});
    LoanLine paid;
    paid.SortIdx = 1;
    paid.YDDate = QDate(2024, 3, 15);
    paid.BJLift = 100000;
    paid.PayBJ = 40000;
    paid.PayTotal = 40000;
    paid.GHStu = Repaid;
    paid.GHTotal = 40000;
    // The repaid line is passed in, so only the 60000 it leaves is scheduled: one interest line
    // and one principal line after the kept paid line.
    const Built r = run(ScheduleMethod::InterestFirst, t, 0, 0, {paid});
    ASSERT_EQ(r.lines.size(), 3);
    // Interest paid in advance is dated on the start date even though its line follows the paid
    // one.
    EXPECT_EQ(r.lines[1].YDDate, t.JDStart);
    EXPECT_NEAR(r.lines[1].BJLift, 60000, 1e-9);
    EXPECT_NEAR(r.lines[1].PayLX, 60000 * 0.01 * 4, 1e-9);  // 122 days from the paid line
    EXPECT_EQ(r.lines[2].YDDate, t.JDEnd);
}

TEST(FinancingSchedule, EveryMethodChainsItsPrincipalAndCoversIt) {
    for (ScheduleMethod m : kScheduleMethods)
        for (int unit = UnitDay; unit <= UnitCustom; ++unit)
            for (int count : {1, 5, 12}) {
                SCOPED_TRACE(testing::Message()
                             << "method " << int(m) << " unit " << unit << " count " << count);
                // Starting on the 31st brings the month-end rule into every unit. StepSays is set
                // to 20 for whichever units read it.
                LoanTerms t = contract(200000, 1.2, {2025, 3, 1}, {2024, 1, 31});
                t.LLType = unit;
                t.StepSays = 20;
                const Built r = run(m, t, count);
                ASSERT_EQ(r.outcome.result, ScheduleOutcome::Done)
                    << r.outcome.refusal.toStdString();
                // The first line carries the whole principal, each later line opens with the
                // previous balance less the principal paid on it, and dates never go backwards.
                EXPECT_NEAR(r.lines.first().BJLift, t.Total, 1e-6);
                for (int i = 1; i < r.lines.size(); ++i) {
                    EXPECT_NEAR(r.lines[i].BJLift, r.lines[i - 1].BJLift - r.lines[i - 1].PayBJ,
                                1e-6);
                    EXPECT_LE(r.lines[i - 1].YDDate, r.lines[i].YDDate);
                }
                // Less than a cent of principal may stay unscheduled after rounding across lines.
                EXPECT_LT(std::fabs(unscheduledPrincipal(r.lines)), 0.01);
                for (const LoanLine& l : r.lines)
                    EXPECT_GE(l.PayLX, 0);
            }
}
