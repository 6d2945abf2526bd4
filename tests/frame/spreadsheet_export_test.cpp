/*
 * Tests writing a grid to an .xlsx workbook, and the export commands that put that file in the
 * program folder and open it. readSheet unzips the first sheet, the shared strings and the styles,
 * then resolves each cell. A cell typed "s" holds an index into the shared string list; any other
 * cell is taken as a number. Its style index leads through cellXfs to a custom number format code.
 * sampleGrid has four columns, two of them numeric, and rows with a grouped number, a negative,
 * empty texts and a text that is no number in a numeric column.
 */
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "frame/grid_export.h"
#include "frame/spreadsheet_writer.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// One cell of a workbook read back: its text or number and its number format.
struct Cell {
    bool number = false;
    QString text;  // the string, or the number as written
    // The custom format code of the cell's style; empty when the style uses a built-in format.
    QString format;
};

// Reads the first sheet of an .xlsx file: cell reference ("A1") -> cell.
QMap<QString, Cell> readSheet(const QString& path) {
    QMap<QString, Cell> cells;
    const QByteArray sheetXml = test::zipEntry(path, "xl/worksheets/sheet1.xml");
    const QByteArray stringsXml = test::zipEntry(path, "xl/sharedStrings.xml");
    const QByteArray stylesXml = test::zipEntry(path, "xl/styles.xml");

    pugi::xml_document strings;
    QStringList shared;
    // Without a shared strings part the list stays empty, so string cells read back as empty text.
    if (strings.load_buffer(stringsXml.constData(), size_t(stringsXml.size())))
        for (pugi::xml_node si : strings.child("sst").children("si"))
            shared << QString::fromUtf8(si.child("t").text().get());

    pugi::xml_document styles;
    QMap<int, QString> formatCodes;
    QList<int> xfFormats;
    if (styles.load_buffer(stylesXml.constData(), size_t(stylesXml.size()))) {
        pugi::xml_node sheet = styles.child("styleSheet");
        // numFmts lists only custom formats; a built-in id has no entry here, so its lookup gives
        // an empty code.
        for (pugi::xml_node f : sheet.child("numFmts").children("numFmt"))
            formatCodes[f.attribute("numFmtId").as_int()] =
                QString::fromUtf8(f.attribute("formatCode").value());
        // The order matters: a cell's s attribute is a position in this list.
        for (pugi::xml_node xf : sheet.child("cellXfs").children("xf"))
            xfFormats << xf.attribute("numFmtId").as_int();
    }

    pugi::xml_document sheet;
    if (!sheet.load_buffer(sheetXml.constData(), size_t(sheetXml.size())))
        return cells;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            Cell cell;
            const QString value = QString::fromUtf8(c.child("v").text().get());
            if (QLatin1String(c.attribute("t").value()) == QLatin1String("s")) {
                cell.text = shared.value(value.toInt());
            } else {
                cell.number = true;
                cell.text = value;
            }
            // A cell with no s attribute reads as 0, the first style.
            const int style = c.attribute("s").as_int();
            // A style index past the list leaves the format empty instead of reading out of range.
            if (style < xfFormats.size())
                cell.format = formatCodes.value(xfFormats[style]);
            // Cells are keyed by their reference, such as "C3"; a cell the writer left out stays
            // absent, which the contains checks rely on.
            cells.insert(QString::fromUtf8(c.attribute("r").value()), cell);
        }
    }
    return cells;
}

GridTable sampleGrid() {
    GridTable grid;
    grid.columnTitles = {"借款单号", "顾客名称", "借款金额", "期数"};
    // Only the amount and term columns, C and D, are written as numbers.
    grid.numericColumns = {false, false, true, true};
    grid.rows = {
        {"D202401010001", "张三", "1,234.50", "12"},
        {"D202401010002", "李四 O'Neil", "-8", ""},
        {"D202401010003", "", "不详", "3"},
    };
    return grid;
}

}  // namespace

// Row 1 holds the title, row 2 the headers, and grid row i (from 0) lands in sheet row i + 3, so
// the second row's name is in B4.
TEST(SpreadsheetWriter, TitleHeadersAndDisplayedTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("导出.xlsx");
    QString error;
    ASSERT_TRUE(writeGridWorkbook(path, "借款登记", sampleGrid(), &error)) << error.toStdString();

    const QMap<QString, Cell> cells = readSheet(path);
    EXPECT_EQ(cells.value("A1").text, "借款登记");
    EXPECT_EQ(cells.value("A2").text, "借款单号");
    EXPECT_EQ(cells.value("D2").text, "期数");
    EXPECT_EQ(cells.value("A3").text, "D202401010001");
    EXPECT_EQ(cells.value("B4").text, "李四 O'Neil");
    // Numeric columns hold numbers shown as the grid showed them.
    EXPECT_TRUE(cells.value("C3").number);
    EXPECT_DOUBLE_EQ(cells.value("C3").text.toDouble(), 1234.5);
    EXPECT_EQ(cells.value("C3").format, "#,##0.00");
    EXPECT_TRUE(cells.value("C4").number);
    EXPECT_DOUBLE_EQ(cells.value("C4").text.toDouble(), -8);
    EXPECT_TRUE(cells.value("D3").number);
    // Text that is no number stays text; empty texts leave the cell empty.
    EXPECT_FALSE(cells.value("C5").number);
    EXPECT_EQ(cells.value("C5").text, "不详");
    // D4 is the empty term of the second grid row and B5 the empty name of the third; neither is
    // written.
    EXPECT_FALSE(cells.contains("D4"));
    EXPECT_FALSE(cells.contains("B5"));
    // Nothing below the last row.
    EXPECT_FALSE(cells.contains("A6"));
}

TEST(SpreadsheetWriter, UnwritablePathFails) {
    QString error;
    // A path inside a folder that does not exist, so the file cannot be created.
    EXPECT_FALSE(writeGridWorkbook("/nonexistent-folder/x.xlsx", "t", sampleGrid(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(GridExport, WritesIntoTheProgramFolderAndOpensTheFile) {
    test::TempHome home;
    // Records the paths the export hands over to be opened, so no real program starts.
    test::OpenedFiles opened;

    const QString withTitle = ExportGridToExcel(nullptr, "还贷约定", sampleGrid());
    ASSERT_FALSE(withTitle.isEmpty());
    // The file is placed in the folder's DB subfolder.
    EXPECT_EQ(QFileInfo(withTitle).absolutePath(), QFileInfo(home.file("DB")).absoluteFilePath());
    // The name is "tmp" followed by twelve digits.
    EXPECT_TRUE(
        QFileInfo(withTitle).fileName().contains(QRegularExpression("^tmp\\d{12}\\.xlsx$")));
    EXPECT_EQ(readSheet(withTitle).value("A1").text, "还贷约定");

    // The lists' export has no title row; a second export in the same second
    // gets a file of its own.
    const QString list = ExportGridToFile(nullptr, sampleGrid());
    ASSERT_FALSE(list.isEmpty());
    EXPECT_NE(list, withTitle);
    EXPECT_EQ(readSheet(list).value("A1").text, "借款单号");
    // Both files were handed over to be opened, in the order they were written.
    EXPECT_EQ(opened.paths, QStringList({withTitle, list}));
    // When opening works, no message is shown.
    EXPECT_TRUE(home.prompts().messages().isEmpty());
}

TEST(GridExport, WithoutASpreadsheetProgramTheMessageSaysWhereTheFileIs) {
    test::TempHome home;
    // No handler: the offscreen test desktop opens nothing.
    const QString path = ExportGridToFile(nullptr, sampleGrid());
    ASSERT_TRUE(QFileInfo::exists(path));
    // With nothing able to open the file, exactly one message appears and it names the file in
    // native separators.
    ASSERT_EQ(home.prompts().messages().size(), 1);
    const QString message = home.prompts().messages().first();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_FALSE(message.contains("不能连接到Excel"));
}

TEST(GridExport, NothingToSendBeforeTheQueryRan) {
    test::TempHome home;
    test::OpenedFiles opened;
    // An empty grid with false as the last argument writes nothing and returns an empty path.
    EXPECT_TRUE(ExportGridToExcel(nullptr, "t", {}, false).isEmpty());
    EXPECT_EQ(home.prompts().messages(), QStringList{"查询过程没有执行，没有数据库可以发送！"});
    // No tmp file is left behind in DB.
    EXPECT_TRUE(QDir(home.file("DB")).entryList({"tmp*"}).isEmpty());
    EXPECT_TRUE(opened.paths.isEmpty());
}
