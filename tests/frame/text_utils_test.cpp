/*
 * Checks the text helpers through tables of cases: number text normalising, the mobile number
 * check, zero padding, list lookup, first-occurrence replacement and the Monday-based weekday
 * index. Each failure message carries its input, so a broken case names itself.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "frame/text_utils.h"
#include "frame/weekday.h"

using namespace kelvane;

TEST(TextUtils, NormalizeNumberText) {
    // Spaces are dropped anywhere, including inside ("1 2" gives "12"). Empty or blank input
    // becomes "0", a lone trailing point is dropped, and a leading point gains a zero. Text
    // without digits passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"  .  ", "0.0"}, {"   ", "0"},  {"12.  ", "12"},   {" 3.5 ", "3.5"}, {".0", "0.0"},
        {"", "0"},        {"1 2", "12"}, {" 5.00", "5.00"}, {"0.", "0"},      {"abc", "abc"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeNumberText(QString::fromUtf8(in)).toStdString(), out) << in;
}

TEST(TextUtils, IsMobileNumber) {
    // Outer spaces are trimmed before checking. Eleven digits starting 13 or 18 pass. A 12 or 19
    // prefix, a letter, an inner space, a country prefix or the wrong length fails.
    const std::pair<const char*, bool> cases[] = {
        {" 13987654321 ", true}, {"13000000000", true},     {"18999999999", true},
        {"12987654321", false},  {"1398765432", false},     {"1398765432a", false},
        {"19000000000", false},  {"139876543210", false},   {"23987654321", false},
        {"1398765 4321", false}, {"+8613987654321", false}, {"", false},
    };
    for (const auto& [in, mobile] : cases)
        EXPECT_EQ(IsMobileNumber(QString::fromUtf8(in)), mobile) << in;
}

TEST(TextUtils, PadFindReplace) {
    EXPECT_EQ(PadZeroLeft("7", 2), "07");
    EXPECT_EQ(PadZeroLeft("123", 2), "123");
    EXPECT_EQ(PadZeroLeft("", 3), "000");

    const QStringList list = {"甲方", "乙方公司", "乙方", "丙"};
    // The flag picks the match. With false only an item equal to the text counts (index 2). With
    // true a partial match is accepted too, so the earlier 乙方公司 at index 1 wins.
    EXPECT_EQ(FindListItem(list, "乙方", false), 2);
    EXPECT_EQ(FindListItem(list, "乙方", true), 1);
    EXPECT_EQ(FindListItem(list, "丁", true), -1);
    EXPECT_EQ(FindListItem({}, "x", false), -1);

    EXPECT_EQ(ReplaceFirst("[A]与[A]", "[A]", "张三"), "张三与[A]");
    EXPECT_EQ(ReplaceFirst("尊敬的[顾客名称]", "[顾客名称]", ""), "尊敬的");
    // A template without the placeholder stays as it is.
    EXPECT_EQ(ReplaceFirst("没有占位符", "[顾客名称]", "张三"), "没有占位符");
    // An empty placeholder leaves the text untouched instead of matching at the start.
    EXPECT_EQ(ReplaceFirst("abc", "", "x"), "abc");
}

TEST(TextUtils, WeekdayIndexIsMondayBased) {
    // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday, so the loop below expects one less.
    // ASSERT stops it at the first wrong day of the eleven-year span.
    EXPECT_EQ(WeekdayIndex(QDate(1980, 1, 7)), 0);    // a Monday
    EXPECT_EQ(WeekdayIndex(QDate(1980, 1, 6)), 6);    // a Sunday
    EXPECT_EQ(WeekdayIndex(QDate(2026, 12, 12)), 5);  // a Saturday
    // Before and after the reference date alike.
    for (QDate d(1975, 1, 1); d <= QDate(1985, 1, 1); d = d.addDays(1))
        ASSERT_EQ(WeekdayIndex(d), d.dayOfWeek() - 1) << d.toString(Qt::ISODate).toStdString();
}
