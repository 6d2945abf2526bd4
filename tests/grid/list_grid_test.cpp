/*
 * Drives a ListGrid built from four sample columns and three loan rows through width files, title
 * sorting, title filters, footers, money formats, font changes and export. Each test makes a
 * test::TempHome, so width files are written to a temporary home. A grid's number selects the
 * DBGridEh file its widths are saved to and restored from. makeGrid fills the model right after
 * construction, so every test starts with rows shown and the footer computed.
 */
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include "frame/process_state.h"
#include "grid/grid_columns.h"
#include "grid/grid_layout_file.h"
#include "grid/list_grid.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Positional fields as used here: field, title, display kind, display format, code texts for Codes
// columns (0 shows 未还, 1 shows 已还), footer kind, footer format, then the default width in pixels.
QVector<GridColumn> sampleColumns() {
    GridColumn bill{"BillID", "借贷单号", ColumnDisplay::Text, {}, {}, FooterKind::Text, "合计", 90,
                    {},       {}};
    GridColumn client{
        "ClientName", "借款人", ColumnDisplay::Text, {}, {}, FooterKind::Count, "0条", 80, {}, {}};
    GridColumn total{"Total", "贷款金额", ColumnDisplay::Money, {}, {}, FooterKind::Sum, "0.0", 110,
                     {},      {}};
    GridColumn state{
        "FinStu", "归还状态", ColumnDisplay::Codes, {}, {"未还", "已还"}, FooterKind::None, {}, 60,
        {},       {}};
    return {bill, client, total, state};
}

// The field list includes ID, which no column shows. Rows are out of BillID order so a sort is
// visible, and 王芳 appears twice for the filter test.
GridRows rows() {
    return {{"ID", "BillID", "ClientName", "Total", "FinStu"},
            {{1, "D003", "王芳", 1000.0, 0},
             {2, "D001", "李强", 2500.5, 1},
             {3, "D002", "王芳", 300.25, 0}}};
}

// The caller owns the grid unless a parent is passed.
ListGrid* makeGrid(int number, QWidget* parent = nullptr) {
    ListGrid::Options o;
    o.number = number;
    auto* g = new ListGrid(sampleColumns(), o, parent);
    g->setRows(rows());
    return g;
}

// ASSERT_TRUE in a void helper only returns from the helper. A failed open records a failure, but
// the calling test carries on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Reads display texts through the model, so the result follows the current sort, filter and number
// format rather than the raw values.
QStringList column(const ListGrid& g, int c) {
    QStringList out;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        out << g.model()->text(r, c);
    return out;
}

}  // namespace

TEST(ColumnWidthsFile, RestoreRules) {
    struct Case {
        const char* what;
        QByteArray content;
        QList<int> widths;  // BillID, ClientName, Total, FinStu after restore
    };
    // One name, tab, width per CRLF line; the defaults are 90, 80, 110 and 60. In the fourth case
    // BillID gets 99, then "wide" is no number, so FinStu's later 5 is never read and FinStu keeps
    // 60.
    const Case cases[] = {
        {"by name, any order", "Total\t150\r\nBillID\t120\r\n", {120, 80, 150, 60}},
        {"letter case ignored", "billid\t100\r\nCLIENTNAME\t70\r\n", {100, 70, 110, 60}},
        {"unknown lines skipped", "Gone\t10\r\nFinStu\t44\r\n", {90, 80, 110, 44}},
        {"a bad width ends the restore",
         "BillID\t99\r\nTotal\twide\r\nFinStu\t5\r\n",
         {99, 80, 110, 60}},
        {"empty file", "", {90, 80, 110, 60}},
    };
    for (const Case& c : cases) {
        test::TempHome home;
        // The file sits under DB in the temporary home and carries the grid number, 7 here.
        writeFile(home.file("DB/DBGridEh7.Txt"), c.content);
        std::unique_ptr<ListGrid> g(makeGrid(7));
        g->restoreWidths();
        const QList<int> got = {g->columnWidth("BillID"), g->columnWidth("ClientName"),
                                g->columnWidth("Total"), g->columnWidth("FinStu")};
        EXPECT_EQ(got, c.widths) << c.what;
    }
}

TEST(ColumnWidthsFile, SavedWidthsComeBackAndFileNamesIgnoreCase) {
    test::TempHome home;
    {
        std::unique_ptr<ListGrid> g(makeGrid(15));
        g->setColumnWidth("ClientName", 133);
        g->saveWidths();
    }
    QFile saved(home.file("DB/DBGridEh15.Txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Saving writes every column in column order, not only the changed one, with CRLF line ends.
    EXPECT_EQ(saved.readAll(), "BillID\t90\r\nClientName\t133\r\nTotal\t110\r\nFinStu\t60\r\n");
    saved.close();
    // After renaming to a lowercase extension, restore must still find the file. This matters on
    // file systems that tell letter case apart.
    ASSERT_TRUE(QFile::rename(home.file("DB/DBGridEh15.Txt"), home.path() + "DB/DBGridEh15.txt"));
    std::unique_ptr<ListGrid> g(makeGrid(15));
    g->restoreWidths();
    EXPECT_EQ(g->columnWidth("ClientName"), 133);
}

TEST(ListGridSort, OneDirectionFlagIsSharedByAllGrids) {
    test::TempHome home;
    std::unique_ptr<ListGrid> a(makeGrid(2));
    std::unique_ptr<ListGrid> b(makeGrid(1));
    a->sortByTitle(0);  // flag false -> true: ascending
    EXPECT_EQ(column(*a, 0), QStringList({"D001", "D002", "D003"}));
    EXPECT_EQ(a->markOf(0), Qt::AscendingOrder);
    a->sortByTitle(0);  // -> false: descending
    EXPECT_EQ(column(*a, 0), QStringList({"D003", "D002", "D001"}));
    a->sortByTitle(2);  // -> true
    // Money sorts by value, not by text: 300.25 comes before 1,000.00 although "3" sorts after "1"
    // as text.
    EXPECT_EQ(column(*a, 2), QStringList({"300.25", "1,000.00", "2,500.50"}));
    // The other grid continues from the shared flag: its first click sorts descending.
    b->sortByTitle(2);
    EXPECT_EQ(column(*b, 2), QStringList({"2,500.50", "1,000.00", "300.25"}));
    // Marks of other columns stay.
    EXPECT_TRUE(a->hasMark(0));
    EXPECT_TRUE(a->hasMark(2));
}

TEST(ListGridFilterAndFooter, TitleFilterNarrowsRowsAndFooterFollows) {
    test::TempHome home;
    std::unique_ptr<ListGrid> g(makeGrid(2));
    EXPECT_EQ(g->footer()->cellText(0), "合计");
    EXPECT_EQ(g->footer()->cellText(1), "3条");
    // 1000 + 2500.5 + 300.25 = 3800.75, which the "0.0" format shows as 3800.8.
    EXPECT_EQ(g->footer()->cellText(2), "3800.8");  // sum in "0.0", half away from zero
    // Each name appears once although 王芳 has two rows, and the names come back in sorted order.
    EXPECT_EQ(g->model()->distinctTexts(1), QStringList({"李强", "王芳"}));
    g->model()->setFilter(1, "王芳");
    EXPECT_EQ(column(*g, 0), QStringList({"D003", "D002"}));
    EXPECT_EQ(g->footer()->cellText(1), "2条");
    // With only 王芳's rows left, 1000 + 300.25 = 1300.25 shows as 1300.3.
    EXPECT_EQ(g->footer()->cellText(2), "1300.3");
    // Filters add up, and the code column matches on its shown text. Neither 王芳 row is repaid, so
    // no row is left.
    g->model()->setFilter(3, "已还");
    EXPECT_EQ(g->model()->rowCount(), 0);
    // A new query clears the title filter of this grid.
    g->setRows(rows());
    EXPECT_EQ(g->model()->rowCount(), 3);
}

TEST(ListGridFooter, FormatsArePatternsWithTextAroundTheDigits) {
    struct Case {
        FooterKind kind;
        const char* format;
        int rows;
        double sum;
        const char* text;
    };
    // The digit run (0, #, comma, point) stands for the number and anything around it stays as
    // text. An empty count format gives the bare number. 1066.565 shows as 1066.57, and 9066.6 as
    // 9,067 with a separator.
    const Case cases[] = {
        {FooterKind::Count, "共0期", 3, 0, "共3期"},
        {FooterKind::Count, "共0期", 12, 0, "共12期"},
        {FooterKind::Count, "共0期", 0, 0, "共0期"},
        {FooterKind::Count, "0条", 105, 0, "105条"},
        {FooterKind::Count, "", 7, 0, "7"},
        {FooterKind::Sum, "0.00", 0, 1066.565, "1066.57"},
        {FooterKind::Sum, "#,##0", 0, 9066.6, "9,067"},
        {FooterKind::Sum, "合计0.00元", 0, 20.5, "合计20.50元"},
        {FooterKind::Text, "合计", 4, 0, "合计"},
    };
    for (const Case& c : cases) {
        GridColumn column;
        column.footer = c.kind;
        column.footerFormat = QString::fromUtf8(c.format);
        EXPECT_EQ(footerText(column, c.rows, c.sum), QString::fromUtf8(c.text)) << c.format;
    }
}

TEST(ListGridFooter, ASumWiderThanItsColumnStaysReadableOnItsOwn) {
    test::TempHome home;
    GridColumn profit{
        "Profit", "预估毛利", ColumnDisplay::Number, "0.00", {}, FooterKind::Sum, "0.00", 60,
        {},       {}};
    GridColumn real{
        "Real", "实际利润", ColumnDisplay::Number, "0.00", {}, FooterKind::Sum, "0.00", 60, {}, {}};
    // Two 60-pixel Number columns get eight-digit sums too wide for them. The footer keeps the
    // full text in cellText, shows a shortened form ending in an ellipsis that fits the width, and
    // offers the full text as a tooltip.
    ListGrid grid({profit, real}, {});
    grid.resize(400, 200);
    grid.setRows({{"Profit", "Real"}, {{25487207.26, 13386025.47}}});
    grid.show();
    const GridFooter* footer = grid.footer();
    for (int c : {0, 1}) {
        const QString shown = footer->shownText(c);
        EXPECT_NE(shown, footer->cellText(c));
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(footer->fontMetrics().horizontalAdvance(shown), 60);
        // The middle of column c in viewport coordinates, 30 being half the 60-pixel width. The
        // point below adds the viewport's own x offset within the grid.
        const int middle = grid.view()->horizontalHeader()->sectionViewportPosition(c) + 30;
        EXPECT_EQ(footer->toolTipAt(QPoint(grid.view()->viewport()->x() + middle, 5)),
                  footer->cellText(c));
    }
    EXPECT_EQ(footer->cellText(0), "25487207.26");
    // A sum that fits is shown whole.
    grid.view()->setColumnWidth(0, 200);
    EXPECT_EQ(footer->shownText(0), "25487207.26");
}

TEST(ListGridMoneyFormat, WholeYuanWithSeparators) {
    test::TempHome home;
    std::unique_ptr<ListGrid> g(makeGrid(2));
    g->model()->setMoneyFormat("#,##0");
    // The "#,##0" format rounds to whole yuan, so 2500.5 becomes 2,501.
    EXPECT_EQ(column(*g, 2), QStringList({"1,000", "2,501", "300"}));
    g->model()->setMoneyFormat("#,##0.00");
    EXPECT_EQ(column(*g, 2), QStringList({"1,000.00", "2,500.50", "300.25"}));
}

TEST(ListGridFont, WidthsRescaleOncePerChange) {
    test::TempHome home;
    // Width rescaling starts from the font size in state(), so that size is set to 9 before the
    // grid is made.
    state().fontSize = 9;
    std::unique_ptr<ListGrid> g(makeGrid(3));
    g->setColumnWidth("BillID", 90);
    g->applyFontSize(11);
    // 90 × 11 / 9 = 110 exactly.
    EXPECT_EQ(g->columnWidth("BillID"), 110);
    g->applyFontSize(11);  // already large: nothing changes
    EXPECT_EQ(g->columnWidth("BillID"), 110);
    g->applyFontSize(9);
    // 110 × 9 / 11 = 90, so the round trip returns the set width.
    EXPECT_EQ(g->columnWidth("BillID"), 90);
    // Rounds to the nearest pixel: 100 × 11 / 9 = 122.2 gives 122, 45 × 9 / 11 = 36.8 gives 37,
    // and 11 × 9 / 11 = 9.
    EXPECT_EQ(rescaledWidth(100, 9, 11), 122);  // 122.2
    EXPECT_EQ(rescaledWidth(45, 11, 9), 37);    // 36.8
    EXPECT_EQ(rescaledWidth(11, 11, 9), 9);
}

TEST(ListGridExport, EveryRowWithVisibleColumnsAsShown) {
    test::TempHome home;
    std::unique_ptr<ListGrid> g(makeGrid(2));
    g->view()->setColumnHidden(1, true);
    // Hidden columns are left out of titles and rows alike. Rows carry display texts, so money
    // keeps its separators and codes show their text.
    EXPECT_EQ(g->exportTitles(), QStringList({"借贷单号", "贷款金额", "归还状态"}));
    const QList<QStringList> out = g->exportRows();
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[1], QStringList({"D001", "2,500.50", "已还"}));
}

TEST(ListGridFont, TitlesAreNeverCutAndRowsFollowTheFont) {
    test::TempHome home;
    state().fontSize = 9;
    // A 30-pixel default is far narrower than the six-character title, so applying the font must
    // widen the column past the title's width.
    GridColumn due{"YDDate",
                   "约定归还日期",
                   ColumnDisplay::Date,
                   "yyyy-MM-dd",
                   {},
                   FooterKind::None,
                   {},
                   30,
                   {},
                   {}};
    QVector<GridColumn> cols = sampleColumns();
    cols << due;
    ListGrid g(cols, ListGrid::Options{});
    g.applyFontSize(9);
    const int title = g.view()->horizontalHeader()->fontMetrics().horizontalAdvance("约定归还日期");
    EXPECT_GT(g.columnWidth("YDDate"), title);
    const int smallRows = g.view()->verticalHeader()->defaultSectionSize();

    // A width the operator narrowed stays while the font stays.
    g.setColumnWidth("YDDate", 30);
    // Applying the same size again keeps the narrowed 30. The title rule acts only when the font
    // size changes.
    g.applyFontSize(9);
    EXPECT_EQ(g.columnWidth("YDDate"), 30);

    g.applyFontSize(11);
    const int largeTitle =
        g.view()->horizontalHeader()->fontMetrics().horizontalAdvance("约定归还日期");
    EXPECT_GT(largeTitle, title);
    EXPECT_GT(g.columnWidth("YDDate"), largeTitle);
    EXPECT_GT(g.view()->verticalHeader()->defaultSectionSize(), smallRows);
    // Row height follows the view's font: at least the text height plus 4 pixels.
    EXPECT_GE(g.view()->verticalHeader()->defaultSectionSize(),
              g.view()->fontMetrics().height() + 4);
}
