/*
 * Exercises the workbook reader against two spreadsheet fixtures, against broken or foreign files,
 * and against a hand-built archive in another writer's XML shape. The parameterised suite runs one
 * body over both fixture formats, so both must yield the same sheet names and cell text. Each
 * failure case opens a fresh reader and checks the problem it reports. A last test round-trips
 * column indexes through their letter form. The archive helper builds the odd XML parts in a
 * temporary directory, so no extra fixture files are needed.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/workbook_reader.h"
#include "maintenance/zip_file.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Joins the source-tree directory baked in at build time with the fixture's file name, so the
// fixtures are found whatever the working directory is.
QString fixture(const char* name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/exchange/fixtures/") +
           QString::fromUtf8(name);
}

// Writes an archive from (entry, content) pairs; the parts other writers than
// LibreOffice produce are shaped by hand this way.
bool writeZip(const QString& path, const QList<std::pair<const char*, QByteArray>>& entries) {
    // The entries' byte arrays are handed to libzip without a copy (free flag 0). libzip reads
    // sources when the archive is closed, so the caller's list must stay alive until close()
    // returns, which it does here.
    ZipFile zip;
    // ZIP_TRUNCATE replaces any archive already at the path instead of adding entries to it.
    if (!zip.open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr))
        return false;
    for (const auto& [name, data] : entries) {
        zip_source_t* source =
            zip_source_buffer(zip.handle(), data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(zip.handle(), name, source, ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    // The archive is only written at close, so a failure reading any buffer is reported here and
    // not by zip_file_add.
    return zip.close(nullptr);
}

// The parameter is a fixture file name; each name becomes one instance of the test body.
class WorkbookFiles : public ::testing::TestWithParam<const char*> {};

}  // namespace

// The same sheet saved by LibreOffice in both formats reads the same.
TEST_P(WorkbookFiles, ReadAsTheCellsShowThem) {
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(fixture(GetParam())))
        << workbookProblemText(reader.problem()).toStdString();
    // The empty middle sheet is still listed, in workbook order, so sheet indexes below match this
    // list.
    EXPECT_EQ(reader.sheetNames(), QStringList({"借款人", "空表", "出借人"}));

    const auto sheet = reader.readSheet(0);
    ASSERT_TRUE(sheet);
    // Every row is padded to the sheet's column count, so 9 rows by 9 cells are expected even
    // where trailing cells are blank.
    ASSERT_EQ(sheet->rows.size(), 9);
    EXPECT_EQ(sheet->columnCount, 9);
    for (const QStringList& row : sheet->rows)
        EXPECT_EQ(row.size(), 9);
    const QStringList& zhang = sheet->rows.at(1);
    EXPECT_EQ(zhang.at(0), "张三");
    EXPECT_EQ(zhang.at(3), "010-88886666");
    EXPECT_EQ(zhang.at(4), "13800138000");  // a number, not 1.38E+10
    EXPECT_EQ(zhang.at(7), "110101199001011234");
    const QStringList& li = sheet->rows.at(2);
    EXPECT_EQ(li.at(4), "13900139000");  // digits stored as text
    EXPECT_EQ(li.at(6), "合并单位");     // a merged range: its value in the first cell
    EXPECT_EQ(li.at(7), "");
    EXPECT_EQ(li.at(8), "2024-03-05");             // shown as 2024/3/5, read in the system's form
    EXPECT_EQ(sheet->rows.at(3), QStringList(9));  // the empty row keeps its place
    EXPECT_EQ(sheet->rows.at(6).at(7), "00123");
    EXPECT_EQ(sheet->rows.at(6).at(8), "12.5");
    // A 300-character text comes back whole, not cut to a shorter limit.
    EXPECT_EQ(sheet->rows.at(8).at(8).size(), 300);

    const auto empty = reader.readSheet(1);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rows.isEmpty());
    // Three sheets means valid indexes are 0 to 2; asking for 3 fails and leaves SheetMissing as
    // the reader's problem.
    EXPECT_FALSE(reader.readSheet(3));
    EXPECT_EQ(reader.problem(), WorkbookProblem::SheetMissing);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WorkbookFiles,
                         ::testing::Values("parties.xls", "parties.xlsx"));

TEST(WorkbookReader, FilesThatAreNoReadableWorkbook) {
    QTemporaryDir dir;
    const QString text = dir.filePath("names.xls");
    ASSERT_TRUE(test::writeBytes(text, "借款人名称,联系人\n张三,李四\n"));
    const QString zip = dir.filePath("other.xlsx");
    ASSERT_TRUE(writeZip(zip, {{"readme.txt", "not a workbook"}}));
    const QByteArray xls = test::readBytes(fixture("parties.xls"));
    const QByteArray xlsx = test::readBytes(fixture("parties.xlsx"));
    const QString cutXls = dir.filePath("cut.xls");
    // Truncated copies of real fixtures are expected to read as damaged, not as foreign. A zip
    // keeps its central directory at its end, so half an xlsx loses it. A third of the xls is cut
    // the same way.
    ASSERT_TRUE(test::writeBytes(cutXls, xls.left(xls.size() / 3)));
    const QString cutXlsx = dir.filePath("cut.xlsx");
    ASSERT_TRUE(test::writeBytes(cutXlsx, xlsx.left(xlsx.size() / 2)));
    // A compound file without a workbook stream (as a word processor's
    // document is): every sector after the header blanked.
    QByteArray wiped = xls;
    // The 512-byte compound-file header survives, so the file still looks like a compound
    // document. With its streams zeroed it is expected as NotWorkbook, not Damaged.
    wiped.replace(512, wiped.size() - 512, QByteArray(wiped.size() - 512, '\0'));
    const QString wipedXls = dir.filePath("wiped.xls");
    ASSERT_TRUE(test::writeBytes(wipedXls, wiped));

    const struct {
        QString path;
        WorkbookProblem problem;
    } cases[] = {
        {dir.filePath("missing.xlsx"), WorkbookProblem::Missing},
        {text, WorkbookProblem::NotWorkbook},
        {zip, WorkbookProblem::NotWorkbook},
        {cutXls, WorkbookProblem::Damaged},
        {cutXlsx, WorkbookProblem::Damaged},
        {wipedXls, WorkbookProblem::NotWorkbook},
    };
    // A new reader per case keeps one case's problem or sheet list from leaking into the next.
    for (const auto& c : cases) {
        WorkbookReader reader;
        EXPECT_FALSE(reader.open(c.path)) << c.path.toStdString();
        EXPECT_EQ(reader.problem(), c.problem) << c.path.toStdString();
        EXPECT_TRUE(reader.sheetNames().isEmpty());
        // Every problem kind used here must have a non-empty message for the user.
        EXPECT_FALSE(workbookProblemText(c.problem).isEmpty());
    }
}

// Parts as other writers shape them: prefixed element names, inline strings,
// rich text with a phonetic guide, formula results, rows and cells without
// positions, the 1904 date system and custom date formats.
TEST(WorkbookReader, XmlPartsOfOtherWriters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.xlsx");
    const QByteArray ns = R"( xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
        xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    // The root relationship points at a workbook outside the usual folder. The sheet relationship
    // has no Type. The shared strings target is absolute from the archive root while the styles
    // target is relative to the workbook's folder, so both ways of resolving a target are needed.
    ASSERT_TRUE(writeZip(
        path,
        {{"_rels/.rels",
          R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/></Relationships>)"},
         {"book/main.xml",
          "<x:workbook" + ns +
              R"(><x:workbookPr date1904="1"/><x:sheets><x:sheet name="数据" sheetId="1" r:id="s1"/></x:sheets></x:workbook>)"},
         {"book/_rels/main.xml.rels",
          R"(<Relationships><Relationship Id="s1" Target="sheets/one.xml"/><Relationship Id="t" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/book/strings.xml"/><Relationship Id="st" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
         {"book/strings.xml",
          "<x:sst" + ns +
              R"(><x:si><x:r><x:t>张</x:t></x:r><x:r><x:t xml:space="preserve"> 三</x:t></x:r><x:rPh><x:t>ちょう</x:t></x:rPh></x:si></x:sst>)"},
         {"book/styles.xml",
          "<x:styleSheet" + ns +
              R"(><x:numFmts><x:numFmt numFmtId="170" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><x:numFmt numFmtId="171" formatCode="0.00&quot;元&quot;"/></x:numFmts><x:cellXfs><x:xf numFmtId="0"/><x:xf numFmtId="170"/><x:xf numFmtId="22"/><x:xf numFmtId="171"/></x:cellXfs></x:styleSheet>)"},
         {"book/sheets/one.xml",
          "<x:worksheet" + ns +
              R"(><x:sheetData><x:row><x:c t="s"><x:v>0</x:v></x:c><x:c t="inlineStr"><x:is><x:t>内联</x:t></x:is></x:c><x:c t="str"><x:f>A1</x:f><x:v>公式</x:v></x:c></x:row><x:row r="3"><x:c r="B3" s="1"><x:v>0</x:v></x:c><x:c s="2"><x:v>1.5</x:v></x:c><x:c s="3"><x:v>1234.5</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>)"}}));
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(path)) << workbookProblemText(reader.problem()).toStdString();
    EXPECT_EQ(reader.sheetNames(), QStringList({"数据"}));
    const auto sheet = reader.readSheet(0);
    ASSERT_TRUE(sheet) << int(reader.problem());
    // The first row has no positions, so it is row 1. The second is row 3, which makes row 2 an
    // empty placeholder. Its first cell sits at B3 and the next three follow as C, D and E. That
    // gives five columns, so row 1 is padded with two blanks.
    ASSERT_EQ(sheet->rows.size(), 3);
    EXPECT_EQ(sheet->rows.at(0), QStringList({"张 三", "内联", "公式", "", ""}));
    EXPECT_EQ(sheet->rows.at(1), QStringList(5));
    // Under date1904, serial 0 is 1904-01-01. The built-in format 22 carries a time, so 1.5
    // becomes the next day at noon. Format 171 is not a date, so 1234.5 stays a plain number, and
    // boolean 1 reads as TRUE.
    EXPECT_EQ(sheet->rows.at(2),
              QStringList({"", "1904-01-01", "1904-01-02 12:00:00", "1234.5", "TRUE"}));
}

TEST(WorkbookReader, ColumnLetters) {
    const struct {
        int column;
        const char* letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnLetters(c.column), c.letters);
        EXPECT_EQ(columnOfLetters(c.letters), c.column);
        EXPECT_EQ(columnOfLetters(QString(c.letters).toLower()), c.column);
    }
    // Empty text, digits, four letters and non-Latin characters all map to -1; lower case is
    // accepted, as the loop above shows.
    for (const char* bad : {"", "A1", "ABCD", "中"})
        EXPECT_EQ(columnOfLetters(bad), -1) << bad;
}
