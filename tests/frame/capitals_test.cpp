#include <gtest/gtest.h>

#include "frame/capitals.h"
#include "test_support.h"

using kelvane::AmountToCapitals;
using kelvane::AmountToCapitalsZheng;

namespace {

struct Case {
    double amount;
    const char* text;
};

}  // namespace

TEST(Capitals, ContractVariant) {
    const Case cases[] = {
        // The worked examples.
        {2345.6, "贰仟叁佰肆拾伍圆陆角"},
        {2345.67, "贰仟叁佰肆拾伍圆陆角柒分"},
        {12.05, "壹拾贰圆零伍分"},
        {1005, "壹仟零伍圆"},
        {105.5, "壹佰零伍圆伍角"},
        {210000, "贰拾壹万"},
        {100000000, "壹亿"},
        {0.5, "伍角"},
        {-300, "欠叁佰"},
        {0, ""},
        // Rounded to fen first, half away from zero.
        {2345.678, "贰仟叁佰肆拾伍圆陆角捌分"},
        {0.005, "壹分"},
        {-0.001, ""},
        // Whole amounts with a zero units digit end without "圆" ...
        {10, "壹拾"},
        {50000, "伍万"},
        // ... but keep it when cents follow, so they cannot be read as yuan.
        {10.5, "壹拾圆伍角"},
        {50000.05, "伍万圆零伍分"},
        {0.05, "伍分"},
        // Group units and zero runs across the ten-thousands and hundred-millions.
        {200000, "贰拾万"},
        {2000000, "贰佰万"},
        {2010000, "贰佰零壹万"},
        {1000010, "壹佰万零壹拾"},
        {30000000, "叁仟万"},
        {30000001, "叁仟万零壹圆"},
        {1200000000, "壹拾贰亿"},
        {123456789012.34, "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰圆叁角肆分"},
        {100.01, "壹佰圆零壹分"},
        {7.1, "柒圆壹角"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountToCapitals(c.amount).toStdString(), c.text) << c.amount;
}

TEST(Capitals, DocumentVariant) {
    const Case cases[] = {
        // The worked examples.
        {2345, "贰仟叁佰肆拾伍元整"},
        {2345.6, "贰仟叁佰肆拾伍元零陆角整"},
        {2345.67, "贰仟叁佰肆拾伍元零陆角柒分整"},
        {10000, "壹万元整"},
        {100100, "壹拾万零壹佰元整"},
        {1005, "壹仟零伍元整"},
        {2000.07, "贰仟元零柒分整"},
        {50000, "伍万元整"},
        {12.05, "壹拾贰元零伍分整"},
        // Zero runs and the ten-thousands group.
        {10, "壹拾元整"},
        {1000000, "壹佰万元整"},
        {1010000, "壹佰零壹万元整"},
        {20300405.6, "贰仟零叁拾万零肆佰零伍元零陆角整"},
        {999999999.99, "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元零玖角玖分整"},
        // At and above one hundred million an all-zero ten-thousands group adds no "万".
        {100000000, "壹亿元整"},
        {100000005, "壹亿零伍元整"},
        {101000000, "壹亿零壹佰万元整"},
        // Below one yuan only the jiao and fen are written.
        {0.5, "伍角整"},
        {0.05, "伍分整"},
        {0.56, "伍角陆分整"},
        {0, "零元整"},
        {0.004, "零元整"},
        // Out of range: negative, or too large after rounding.
        {-1, ""},
        {999999999.995, ""},
        {1e12, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountToCapitalsZheng(c.amount).toStdString(), c.text) << c.amount;
}

TEST(Capitals, CommandLine) {
    QString out;
    QString err;
    EXPECT_EQ(kelvane::test::runCli({"capitals", "105.5"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("壹佰零伍圆伍角\n"));
    EXPECT_EQ(kelvane::test::runCli({"capitals", "-300"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("欠叁佰\n"));
    EXPECT_EQ(kelvane::test::runCli({"capitals", "--document", "100100"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("壹拾万零壹佰元整\n"));

    EXPECT_EQ(kelvane::test::runCli({"capitals", "--document", "-5"}, &out, &err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    for (const QStringList& bad :
         {QStringList{"capitals"}, QStringList{"capitals", "12a"},
          QStringList{"capitals", "1", "2"}, QStringList{"capitals", "--doc", "1"},
          QStringList{"capitals", "nan"}}) {
        EXPECT_EQ(kelvane::test::runCli(bad, &out, &err), 2) << bad.join(u' ').toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("capitals")) || err.contains("--doc"));
    }
}
