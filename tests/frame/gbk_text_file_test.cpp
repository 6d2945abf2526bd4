#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/gbk_text_file.h"
#include "frame/message_templates.h"
#include "test_support.h"

using namespace kelvane;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(GbkTextFile, WritesGbkWithCrLfAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("模板.TXT");
    const QString text = QStringLiteral("尊敬的顾客\n金额：1,234.50元\n\n末行");
    ASSERT_TRUE(writeGbkTextFile(path, text));

    // "尊敬" is D7F0 BEB4 in GBK; every line ends in CR LF.
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("d7f0beb4")));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(bytes.count('\n'), 3);
    EXPECT_EQ(readGbkTextFile(path), text);
}

TEST(GbkTextFile, ReadsFilesWrittenElsewhere) {
    // A file as an older installation wrote it: GBK, CR LF, a lone CR.
    const QByteArray bytes = QByteArray::fromHex("d7f0beb40d0a") + "A\rB";
    EXPECT_EQ(decodeGbkText(bytes), QStringLiteral("尊敬\nA\nB"));
    // Bytes that are not GBK are refused rather than read as garbage.
    EXPECT_FALSE(decodeGbkText(QByteArray::fromHex("ffff81")).has_value());
}

TEST(GbkTextFile, TextGbkCannotHoldLeavesTheFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    ASSERT_TRUE(writeGbkTextFile(path, QStringLiteral("旧内容")));
    const QByteArray before = readAll(path);
    EXPECT_FALSE(writeGbkTextFile(path, QStringLiteral("表情😀")));
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(readGbkTextFile(dir.filePath("missing.txt")).has_value());
}

TEST(MessageTemplates, DefaultsAndRoundTrip) {
    test::TempHome home;
    // No files yet: the reminder shows its default text, the IOU text is empty.
    EXPECT_EQ(loadSmsTemplate(), defaultSmsTemplate());
    EXPECT_EQ(defaultSmsTemplate().count(u'\n'), 2);
    EXPECT_TRUE(loadIouTemplate().isEmpty());

    const QString iou =
        QStringLiteral("今借到[出借人]人民币[借款金额大写]（[借款金额]）\n借款日期：[借款日期]");
    ASSERT_TRUE(saveSmsTemplate(defaultSmsTemplate()));
    ASSERT_TRUE(saveIouTemplate(iou));
    EXPECT_EQ(loadSmsTemplate(), defaultSmsTemplate());
    EXPECT_EQ(loadIouTemplate(), iou);

    const QByteArray sms = readAll(home.file("DB/CKSMS.TXT"));
    EXPECT_EQ(sms.count("\r\n"), 2);
    EXPECT_EQ(decodeGbkText(sms), defaultSmsTemplate());
    EXPECT_EQ(readAll(home.file("DB/JTModel1.TXT")), encodeGbkText(iou));

    // An emptied reminder stays empty: the default is only for a missing file.
    ASSERT_TRUE(saveSmsTemplate(QString()));
    EXPECT_TRUE(loadSmsTemplate().isEmpty());
}
