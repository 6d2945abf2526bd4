#include <gtest/gtest.h>

#include "parties/pinyin_code.h"

using namespace kelvane;

TEST(GetPYCode, NamesOfEveryKind) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"张三abc", "ZSabc"},
        {"张三丰", "ZSF"},
        {"Abc 1", "Abc 1"},
        {"", ""},
        {"参", "S"},              // the one exception inside the C range
        {"翟", "D"},              // level-1 order puts it among the D readings
        {"鑫淼", "XM"},           // level-2 characters
        {"昊琪蔺邝亓", "HQLKQ"},  // level-2 characters from several lead bytes
        {"鑫源(2)公司", "XY(2)GS"},
        {"王喆", "W"},  // GBK extension characters contribute nothing
        {"珺A", "A"},
        {"李，四", "LS"},  // full-width punctuation gives no letter
        {"𠀀李", "L"},     // a character beyond GBK contributes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPYCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(GetPYCode, LevelOneBoundariesAndTrailBytes) {
    EXPECT_EQ(pinyinInitialOf(0xB0, 0xA1), 'A');
    EXPECT_EQ(pinyinInitialOf(0xB0, 0xC4), 'A');
    EXPECT_EQ(pinyinInitialOf(0xB0, 0xC5), 'B');
    EXPECT_EQ(pinyinInitialOf(0xB2, 0xCD), 'C');
    EXPECT_EQ(pinyinInitialOf(0xB2, 0xCF), 'C');
    EXPECT_EQ(pinyinInitialOf(0xD7, 0xF9), 'Z');
    // A row wholly inside one letter's range gives it for any trail byte ...
    EXPECT_EQ(pinyinInitialOf(0xB1, 0x50), 'B');
    // ... a row that holds a boundary gives nothing outside A1..FE.
    EXPECT_EQ(pinyinInitialOf(0xB0, 0x50), 0);
    EXPECT_EQ(pinyinInitialOf(0xD8, 0x50), 0);
    EXPECT_EQ(pinyinInitialOf(0xA1, 0xA1), 0);  // symbols
    EXPECT_EQ(pinyinInitialOf(0xF8, 0xA1), 0);  // beyond level 2
}

TEST(GetPYCode, BytesKeepALoneTrailingByte) {
    EXPECT_EQ(GetPYCodeBytes(QByteArray("\xD5\xC5\xD5", 3)), QByteArray("Z\xD5", 2));
    EXPECT_EQ(GetPYCodeBytes(QByteArray("ab")), QByteArray("ab"));
    EXPECT_EQ(GetPYCodeBytes(QByteArray("a")), QByteArray("a"));
}
