#include <QDate>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

#include "grid/grid_print_layout.h"
#include "grid/grid_printer.h"

using namespace kelvane;

namespace {

// Printable width of an A4 page with Qt's default margins, in points.
constexpr double kPortrait = 540;
constexpr double kLandscape = 785;

double groupPoints(const ListPrintLayout& layout, const QList<int>& widths,
                   const QList<int>& group) {
    double sum = 0;
    for (int c : group)
        sum += layout.columnPoints(widths[c]);
    return sum;
}

// A list shaped like the loan register: a wide first column and many others.
PrintedList registerLike(int rowCount) {
    PrintedList list;
    list.title = QStringLiteral("借贷登记");
    for (int c = 0; c < 30; ++c) {
        list.titles << (c == 0   ? QStringLiteral("借贷单号")
                        : c == 5 ? QStringLiteral("待还\n本金")
                                 : QStringLiteral("列%1").arg(c));
        list.widths << (c == 0 ? 130 : 85);
        list.numeric << (c % 3 == 1);
        list.footer << (c == 0 ? QStringLiteral("合计") : QString());
    }
    for (int r = 0; r < rowCount; ++r) {
        QStringList row{QStringLiteral("D2026%1").arg(r, 6, 10, QChar('0'))};
        for (int c = 1; c < 30; ++c)
            row << QString::number(r * 100 + c);
        list.rows << row;
    }
    return list;
}

}  // namespace

TEST(ListPrintLayout, FontShrinksToTheMinimumThenColumnsGoToFurtherPages) {
    struct Case {
        QList<int> widths;
        int screenFont;
        double page;
        double font;  // expected font; 0: anywhere between minimum and preferred
        int groups;
    };
    const QList<int> wide(30, 90);
    const Case cases[] = {
        {{100, 200, 300}, 9, kPortrait, 9, 1},  // fits as it is
        {{300, 300, 300}, 9, kPortrait, 0, 1},  // shrinks a little, one page across
        {{400, 400, 400}, 9, kPortrait, 7, 2},  // at the minimum, a second page across
        {wide, 9, kLandscape, 7, 3},            // the register on landscape paper
        {wide, 11, kLandscape, 7, 2},           // the same pixels made for the large font
        {{1000}, 9, kPortrait, 7, 1},           // one column wider than the page
        {{}, 9, kPortrait, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widths.size() << " columns, font " << c.screenFont);
        const ListPrintLayout layout = layoutListPrint(c.widths, c.screenFont, c.page);
        if (c.font > 0) {
            EXPECT_DOUBLE_EQ(layout.fontPoints, c.font);
        }
        EXPECT_GE(layout.fontPoints, 7);
        EXPECT_LE(layout.fontPoints, 9);
        EXPECT_EQ(layout.columnGroups.size(), c.groups);

        // Every group leads with the first column; the others appear once, in order.
        QList<int> others;
        for (const QList<int>& g : layout.columnGroups) {
            ASSERT_FALSE(g.isEmpty());
            EXPECT_EQ(g.first(), 0);
            others << g.mid(1);
            if (g.size() > 2) {
                EXPECT_LE(groupPoints(layout, c.widths, g), c.page + 1e-6);
            }
        }
        QList<int> expected(std::max<qsizetype>(0, c.widths.size() - 1));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(others, expected);
        // Above the minimum the page is used to its width, not less.
        if (layout.fontPoints > 7 && layout.fontPoints < 9) {
            EXPECT_NEAR(groupPoints(layout, c.widths, layout.columnGroups[0]), c.page, 1e-6);
        }
    }
}

TEST(ListPrintLayout, LandscapeOnlyForListsTooWideForPortrait) {
    EXPECT_FALSE(printsLandscape({100, 200, 300}, 9, kPortrait));
    EXPECT_TRUE(printsLandscape(QList<int>(30, 90), 9, kPortrait));
    // The same pixels are narrower on paper when they were made for the large font.
    EXPECT_TRUE(printsLandscape({800}, 9, kPortrait));
    EXPECT_FALSE(printsLandscape({800}, 11, kPortrait));
}

TEST(ListPrintLayout, PagesOfRowsTimesGroupsTheFooterOnTheLastSlice) {
    const QList<PrintedPage> pages = printedPages(95, 40, 3);
    ASSERT_EQ(pages.size(), 9);
    EXPECT_EQ(pages[0].firstRow, 0);
    EXPECT_EQ(pages[2].group, 2);
    EXPECT_EQ(pages[2].firstRow, 0);  // one slice of rows across every group first
    EXPECT_EQ(pages[3].firstRow, 40);
    EXPECT_EQ(pages[8].firstRow, 80);
    EXPECT_EQ(pages[8].rowCount, 15);
    for (const PrintedPage& p : pages)
        EXPECT_EQ(p.withFooter, p.firstRow == 80);

    const QList<PrintedPage> empty = printedPages(0, 40, 2);
    ASSERT_EQ(empty.size(), 2);
    EXPECT_TRUE(empty[1].withFooter);
    EXPECT_EQ(empty[1].rowCount, 0);

    EXPECT_EQ(printedRowsPerPage(1, 9), 1);
    EXPECT_GT(printedRowsPerPage(500, 7), printedRowsPerPage(500, 9));
}

TEST(ListPrint, EveryPageOfTheRegisterCarriesTitleDatePageAndFirstColumn) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    const PrintedList list = registerLike(120);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    setUpListPrinter(printer, list);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printList(printer, list, QDate(2026, 12, 12));

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QChar('\f'));
    // The last entry follows the last page's form feed.
    const int count = int(pages.size()) - 1;
    ASSERT_GT(count, 2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains("借贷登记"));
        EXPECT_TRUE(pages[i].contains("打印日期：2026-12-12"));
        // The text extractor drops the spaces around Chinese characters.
        EXPECT_TRUE(QString(pages[i]).remove(' ').contains(
            QStringLiteral("第%1页/共%2页").arg(i + 1).arg(count)));
        EXPECT_TRUE(pages[i].contains("借贷单号"));
    }
    // Each column's title is printed, the last one on a later page than the first.
    EXPECT_TRUE(pages[0].contains("列1"));
    EXPECT_FALSE(pages[0].contains("列29"));
    EXPECT_TRUE(pages.join("").contains("列29"));
    EXPECT_TRUE(pages[count - 1].contains("合计"));
    // A two-level title prints whole, over two lines.
    EXPECT_TRUE(pages[0].contains("待还"));
    EXPECT_TRUE(pages[0].contains("本金"));
}
