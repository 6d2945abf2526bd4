#include <gtest/gtest.h>

#include "loans/interest.h"
#include "loans/loan_records.h"

using namespace kelvane;

namespace {

const QDate kStart(2024, 1, 1);

double monthly(int days, int monthLXType = 0) {
    InterestBasis basis;
    basis.monthLXType = monthLXType;
    return GetLX(UnitMonth, 3000, kStart, kStart.addDays(days), 2, basis);
}

}  // namespace

TEST(Interest, MonthUnitChargesWholeMonthsFromNineTenthsOnHalfToEven) {
    struct Case {
        int days;
        int monthLXType;
        double interest;
    };
    const Case cases[] = {
        {26, 0, 52},   // 0.867 month: by days
        {27, 0, 60},   // exactly 0.9: one month
        {44, 0, 60},   // Round(1.467) = 1
        {45, 0, 120},  // Round(1.5) = 2
        {75, 0, 120},  // Round(2.5) = 2
        {31, 1, 62},   // actual days
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(monthly(c.days, c.monthLXType), c.interest, 1e-9) << c.days << " days";
}

TEST(Interest, ShortPeriodTestIsStrictForLongUnitsAndInclusiveForShortOnes) {
    InterestBasis basis;
    basis.stepDays = 20;
    // Ten days: 9 days is 0.9 of a period, charged by the day.
    EXPECT_NEAR(GetLX(UnitTenDays, 1000, kStart, kStart.addDays(9), 1, basis), 9, 1e-9);
    EXPECT_NEAR(GetLX(UnitTenDays, 1000, kStart, kStart.addDays(14), 1, basis), 10, 1e-9);
    EXPECT_NEAR(GetLX(UnitTenDays, 1000, kStart, kStart.addDays(15), 1, basis), 20, 1e-9);
    // Fifteen days: 13.5 is the limit, 13 days by the day, 14 a whole period.
    EXPECT_NEAR(GetLX(UnitFifteenDays, 1500, kStart, kStart.addDays(13), 1, basis), 13, 1e-9);
    EXPECT_NEAR(GetLX(UnitFifteenDays, 1500, kStart, kStart.addDays(14), 1, basis), 15, 1e-9);
    // Custom 20 days: 18 days is 0.9, by the day.
    EXPECT_NEAR(GetLX(UnitCustom, 2000, kStart, kStart.addDays(18), 1, basis), 18, 1e-9);
    EXPECT_NEAR(GetLX(UnitCustom, 2000, kStart, kStart.addDays(19), 1, basis), 20, 1e-9);
    // Quarter counts 90 days: 81 days (0.9) is one quarter, 80 by the day.
    EXPECT_NEAR(GetLX(UnitQuarter, 9000, kStart, kStart.addDays(81), 1, basis), 90, 1e-9);
    EXPECT_NEAR(GetLX(UnitQuarter, 9000, kStart, kStart.addDays(80), 1, basis), 80, 1e-9);
    EXPECT_NEAR(GetLX(UnitQuarter, 9000, kStart, kStart.addDays(135), 1, basis), 180, 1e-9);
    // Year: 365 days; 328 days is below 0.9, 329 is one year.
    EXPECT_NEAR(GetLX(UnitYear, 36500, kStart, kStart.addDays(328), 1, basis), 328, 1e-9);
    EXPECT_NEAR(GetLX(UnitYear, 36500, kStart, kStart.addDays(329), 1, basis), 365, 1e-9);
    // Day unit: plain days, negative for a reversed period.
    EXPECT_NEAR(GetLX(UnitDay, 1000, kStart, kStart.addDays(7), 0.1, basis), 7, 1e-9);
    EXPECT_NEAR(GetLX(UnitDay, 1000, kStart, kStart.addDays(-3), 0.1, basis), -3, 1e-9);
}

TEST(Interest, ZeroDaysGiveNoInterestForEveryUnit) {
    InterestBasis basis;
    basis.stepDays = 7;
    for (int unit = UnitDay; unit <= UnitCustom; ++unit)
        EXPECT_EQ(GetLX(unit, 5000, kStart, kStart, 3, basis), 0) << unit;
}

TEST(Interest, CustomUnitWithoutPeriodLengthYieldsZero) {
    InterestBasis basis;
    EXPECT_EQ(GetLX(UnitCustom, 5000, kStart, kStart.addDays(30), 3, basis), 0);
    EXPECT_EQ(GetLXLineEditor(UnitCustom, 5000, kStart.startOfDay(),
                              kStart.addDays(30).startOfDay(), 3, basis),
              0);
}

TEST(Interest, TieredBasisRoundsUpToTheTierAndIsCappedAtTheLoan) {
    struct Case {
        double total;
        double principal;
        double basis;
    };
    const Case cases[] = {
        {150000, 134567.89, 150000},                         // 200000 above T
        {45000, 32000, 40000},       {45000, 30000, 30000},  // a multiple stays
        {8000, 8000, 8000},                                  // 10000 above T
        {2500000, 1200000, 2000000},
    };
    for (const Case& c : cases) {
        InterestBasis basis;
        basis.FDJX = 1;
        basis.loanTotal = c.total;
        // One day at 1 percent per day: interest is basis / 100.
        EXPECT_NEAR(GetLX(UnitDay, c.principal, kStart, kStart.addDays(1), 1, basis), c.basis / 100,
                    1e-9)
            << c.total << " " << c.principal;
    }
}

TEST(Interest, WholeAmountBasisIgnoresRepayments) {
    InterestBasis basis;
    basis.FDJX = 2;
    basis.loanTotal = 3000.75;
    EXPECT_NEAR(GetLX(UnitMonth, 1500, kStart, kStart.addDays(30), 2, basis), 60, 1e-9);
}

TEST(Interest, LineEditorVersionDiffersInItsThreePoints) {
    InterestBasis basis;
    basis.FDJX = 1;
    basis.loanTotal = 8000;
    QString hint;
    // No cap at the loan amount: 8000 becomes 10000.
    EXPECT_NEAR(GetLXLineEditor(UnitDay, 8000, kStart.startOfDay(), kStart.addDays(1).startOfDay(),
                                1, basis, &hint),
                100, 1e-9);
    EXPECT_EQ(hint, QStringLiteral("分段计息，依据原始本金：8000 本分段本金：10000"));

    // The whole-amount basis is not applied.
    basis.FDJX = 2;
    EXPECT_NEAR(GetLXLineEditor(UnitDay, 4000, kStart.startOfDay(), kStart.addDays(1).startOfDay(),
                                1, basis),
                40, 1e-9);

    // Days are the whole part of the difference: 18:00 to 12:00 two days later is 1.75 -> 1,
    // where the editor version counts two calendar days.
    basis.FDJX = 0;
    const QDateTime from(kStart, QTime(18, 0));
    const QDateTime to(kStart.addDays(2), QTime(12, 0));
    EXPECT_NEAR(GetLXLineEditor(UnitDay, 1000, from, to, 1, basis), 10, 1e-9);
    EXPECT_NEAR(GetLX(UnitDay, 1000, from.date(), to.date(), 1, basis), 20, 1e-9);
}
