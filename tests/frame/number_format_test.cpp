/*
 * Checks the two roundings: formatNumber for display, which rounds halves away from zero even
 * where the double lies just below the half, and roundHalfEven for calculation, which rounds exact
 * halves to the even neighbour.
 */
#include <gtest/gtest.h>

#include "frame/number_format.h"

using kelvane::formatNumber;
using kelvane::roundHalfEven;

TEST(NumberFormat, PatternsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // -0.004 prints without a minus sign, and 999999.995 carries into a new thousands group.
    const Case cases[] = {
        {2.675, "0.00", "2.68"},  // the double is just below 2.675
        {2.665, "0.00", "2.67"},  // not to even
        {-2.675, "0.00", "-2.68"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-0.5, "0", "-1"},
        {-0.004, "0.00", "0.00"},  // no negative zero
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999999.995, "#,##0.00", "1,000,000.00"},
        {1234.5, "#,##0", "1,235"},
        {100, "#,##0", "100"},
        {0, "0.00", "0.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1e15, "0", "1000000000000000"},
        {12, "共0期", "共12期"},  // text around the digits is kept as written
        {1234.5, "合计#,##0.00元", "合计1,234.50元"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.text)
            << c.value << " " << c.pattern;
}

TEST(NumberFormat, CalculationRoundingGoesToEven) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    // Only an exact half goes to even; 2.5000001 rounds up to 3.
    EXPECT_EQ(roundHalfEven(2.5000001), 3);
    // A tiny excess over an integer rounds back down to 110.
    EXPECT_EQ(roundHalfEven(110.00000001), 110);
}
