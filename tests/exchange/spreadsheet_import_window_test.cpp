/*
 * Drives the spreadsheet import dialog as it opens from the borrower list and from the lender
 * window. It covers workbook choice, sheet switching, the title-based and manual column mapping,
 * the question before a partial import, the rejected-row grid and the final report. The dialog is
 * handled inside onModal callbacks registered before the import button is clicked. Afterwards the
 * tests check that the new rows are stored and that the calling window's list shows them.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "exchange/spreadsheet_import_window.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "grid/list_grid.h"
#include "parties/class_tree_panel.h"
#include "parties/client_list.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Fixture workbooks are read from the source tree.
QString fixture(const char* name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/exchange/fixtures/") +
           QString::fromUtf8(name);
}

int count(const char* sql) {
    return DM().GetDataBySQL(QString::fromUtf8(sql)).toInt();
}

}  // namespace

// From the borrower list: a sheet chosen, checked, refused once and imported.
TEST(ImportWindow, BorrowersFromTheBorrowerList) {
    TempHome home;
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    list.show();
    // Set inside the callback, so the test fails if the import button never opens the dialog.
    bool opened = false;
    onModal("TfrmExcelLoadIn", [&](QDialog* dialog) {
        opened = true;
        auto* tool = qobject_cast<TfrmExcelLoadIn*>(dialog);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->windowTitle(), "Excel数据导入工具");
        auto* import = child<QPushButton>(tool, "cmdImport");
        // Import stays disabled until a workbook has been read.
        EXPECT_FALSE(import->isEnabled());

        // Not a workbook: said so, nothing changes.
        home.prompts().answerFile(fixture("make_fixtures.py"));
        child<QPushButton>(tool, "cmdSelect")->click();
        EXPECT_TRUE(
            home.prompts().messages().last().startsWith("确认选择的数据文件是正确的数据文件！"));
        EXPECT_FALSE(import->isEnabled());

        home.prompts().answerFile(fixture("parties.xlsx"));
        child<QPushButton>(tool, "cmdSelect")->click();
        auto* tables = child<QComboBox>(tool, "cmbTables");
        EXPECT_EQ(tables->count(), 3);
        EXPECT_EQ(child<QTableWidget>(tool, "DBGridExcel")->rowCount(), 8);
        auto* map = child<QTableWidget>(tool, "DBGridMap");
        // Map grid rows are import fields, and column 5 shows the sheet column title mapped to
        // each field.
        EXPECT_EQ(map->item(0, 5)->text(), "借款人名称");
        EXPECT_EQ(map->item(6, 5)->text(), "");  // 所在地: no such column

        // The empty sheet has nothing to import.
        ASSERT_TRUE(tool->showSheet(1));
        import->click();
        EXPECT_EQ(home.prompts().messages().last(), "工作表中没有可以导入的数据行！");

        ASSERT_TRUE(tool->showSheet(0));
        // 所在地 read from the address column by hand.
        map->setCurrentCell(6, 0);
        tool->mapCurrentField(5);
        EXPECT_EQ(map->item(6, 5)->text(), "联系地址");

        // Declining the partial import stores nothing but lists the bad rows.
        home.prompts().answerQuestion(false);
        import->click();
        auto* errors = child<QTableWidget>(tool, "DBGridError");
        ASSERT_EQ(errors->rowCount(), 3);
        EXPECT_EQ(errors->item(1, 0)->text(), "6");
        EXPECT_EQ(errors->item(1, 1)->text(), "联系地址超过100个字符（有120个）");
        EXPECT_EQ(count("Select count(*) from TBuy"), 0);

        home.prompts().answerQuestion(true);
        import->click();
        // After importing, the button is disabled again, so the same plan cannot be stored twice.
        EXPECT_EQ(home.prompts().messages().last(), "导入数据结束！\n共导入4条记录，3行不能导入。");
        EXPECT_FALSE(import->isEnabled());
        tool->reject();
    });
    child<QPushButton>(&list, "cmdImport")->click();
    EXPECT_TRUE(opened);
    // The one borrower with 上海市 shows that 所在地 was read from the address column as mapped by hand.
    EXPECT_EQ(count("Select count(*) from TBuy where City='上海市'"), 1);
    // The list shows the new borrowers at once.
    EXPECT_EQ(child<QTableView>(&list, "DBGridClientView")->model()->rowCount(), 4);
}

// From the lender window: only into a real class, and the list shows them.
TEST(ImportWindow, LendersIntoTheSelectedClass) {
    TempHome home;
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TProviderClass (TypeCode,TypeName,ParTypeCode,nLeveal) "
                      "values ('0001','个人','',0)"));
    // The tree's 全部 node is not a class. Import is refused until a real class is selected.
    TfrmProvider window(false);
    ASSERT_TRUE(window.FormShow());
    QTreeWidget* tree = window.classes()->tree();
    tree->setCurrentItem(tree->findItems("全部", Qt::MatchRecursive).first());
    child<QPushButton>(&window, "cmdImport")->click();
    EXPECT_EQ(home.prompts().messages().last(), "请选择一个分类，注意[全部]不是实际分类！");

    tree->setCurrentItem(tree->findItems("个人", Qt::MatchRecursive).first());
    bool opened = false;
    onModal("TfrmExcelLoadIn", [&](QDialog* dialog) {
        opened = true;
        auto* tool = qobject_cast<TfrmExcelLoadIn*>(dialog);
        // The workbook is opened through the dialog's method, not the file prompt. Sheet 2 holds
        // the lenders.
        ASSERT_TRUE(tool->openWorkbook(fixture("parties.xls")));
        ASSERT_TRUE(tool->showSheet(2));
        EXPECT_EQ(child<QTableWidget>(tool, "DBGridMap")->item(0, 0)->text(), "出借人名称");
        child<QPushButton>(tool, "cmdImport")->click();
        EXPECT_EQ(home.prompts().messages().last(), "导入数据结束！\n共导入2条记录，0行不能导入。");
        tool->reject();
    });
    child<QPushButton>(&window, "cmdImport")->click();
    EXPECT_TRUE(opened);
    // Both lenders were filed under 个人, the class selected in the tree, and the window's grid
    // shows them.
    EXPECT_EQ(count("Select count(*) from TProvider where TypeCode='0001'"), 2);
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
}
