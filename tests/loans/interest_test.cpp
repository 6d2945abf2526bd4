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
    struct Case {
        int unit;
        double principal;
        int days;
        double rate;
        double interest;
    };
    const Case cases[] = {
        // Ten days: 9 days is 0.9 of a period, charged by the day.
        {UnitTenDays, 1000, 9, 1, 9},
        {UnitTenDays, 1000, 14, 1, 10},
        {UnitTenDays, 1000, 15, 1, 20},
        // Fifteen days: 13.5 is the limit, 13 days by the day, 14 a whole period.
        {UnitFifteenDays, 1500, 13, 1, 13},
        {UnitFifteenDays, 1500, 14, 1, 15},
        // Custom 20 days: 18 days is 0.9, by the day.
        {UnitCustom, 2000, 18, 1, 18},
        {UnitCustom, 2000, 19, 1, 20},
        // Quarter counts 90 days: 81 days (0.9) is one quarter, 80 by the day.
        {UnitQuarter, 9000, 81, 1, 90},
        {UnitQuarter, 9000, 80, 1, 80},
        {UnitQuarter, 9000, 135, 1, 180},
        // Year: 365 days; 328 days is below 0.9, 329 is one year.
        {UnitYear, 36500, 328, 1, 328},
        {UnitYear, 36500, 329, 1, 365},
        // Day unit: plain days, negative for a reversed period.
        {UnitDay, 1000, 7, 0.1, 7},
        {UnitDay, 1000, -3, 0.1, -3},
    };
    InterestBasis basis;
    basis.stepDays = 20;
    for (const Case& c : cases)
        EXPECT_NEAR(GetLX(c.unit, c.principal, kStart, kStart.addDays(c.days), c.rate, basis),
                    c.interest, 1e-9)
            << "unit " << c.unit << ", " << c.days << " days";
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
