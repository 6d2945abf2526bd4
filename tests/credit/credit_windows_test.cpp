/*
 * Drives the credit windows the way a user would, against a fresh data folder per test. The tests
 * cover the scoring-item tree with its option editor and model files, the credit-grade list, and
 * the borrower evaluation opened from the borrower list. Prompts are answered in advance through
 * the home's prompt queue, so each answer must be queued before the click that asks for it. Nested
 * dialogs are handled by onModal callbacks, which are registered before the button that opens
 * them. Widgets are reached by object name through child<>.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "credit/credit_grade_window.h"
#include "credit/evaluation_window.h"
#include "credit/scoring_item_window.h"
#include "credit/scoring_model.h"
#include "frame/data_module.h"
#include "grid/list_grid.h"
#include "parties/class_tree_panel.h"
#include "parties/client_list.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Returns the first value of the query as text, through the shared data module.
QString value(const char* sql) {
    return DM().GetDataBySQL(QString::fromUtf8(sql));
}

// Finds the first tree item with exactly this text at any depth, or nullptr. Callers that
// dereference the result rely on the name being present.
QTreeWidgetItem* node(TfrmXYClassBase& window, const char* name) {
    const auto found =
        window.items()->tree()->findItems(QString::fromUtf8(name), Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

// A new user builds a two-level model, saves it to a file and reads it back.
TEST(CreditWindows, ScoringItemsTheirOptionsAndModelFiles) {
    // Each test gets its own home, so the item tree starts empty and the first FormShow offers the
    // shipped model.
    TempHome home;
    QTemporaryDir dir;
    TfrmXYClassBase window;
    // An empty model offers a model file first; declining leaves it empty.
    home.prompts().answerQuestion(false);
    ASSERT_TRUE(window.FormShow());
    EXPECT_EQ(home.prompts().messages().first(),
              "你尚未建立任何评分标准，系统有默认评分模板可导入！");
    EXPECT_EQ(child<QPushButton>(&window, "cmdRename")->text(), "修改标准");

    // Each answerText feeds the name asked for by the next add call. Roots get four-digit codes,
    // and the first child of 0001 becomes 00010001.
    home.prompts().answerText(QStringLiteral("资产状况"));
    window.items()->addRoot();
    home.prompts().answerText(QStringLiteral("房产") +
                              QStringLiteral("很长").repeated(15));  // 32 characters
    window.items()->addChild();
    // The 32-character name is stored cut to 30 characters: 房产 plus 15 × 很长 is 2 + 30 characters,
    // and 2 of them are dropped.
    EXPECT_EQ(value("Select TypeName from TXYClassBase where TypeCode='00010001'").size(), 30);

    // The rename button edits the current tree item, so the child must be selected first.
    window.items()->tree()->setCurrentItem(node(window, "资产状况")->child(0));
    onModal("TfrmEditAXYClassBase", [](QDialog* editor) {
        child<QLineEdit>(editor, "EditTypeName")->setText("房产");
        auto* grid = child<QTableWidget>(editor, "DBGridDetail");
        EXPECT_EQ(grid->rowCount(), 1);  // an item without options shows one empty row
        child<QLineEdit>(editor, "EditItemName")->setText("有房产");
        child<QLineEdit>(editor, "EditMinQty")->setText("5");
        child<QLineEdit>(editor, "EditMaxQty")->setText("10");
        child<QPushButton>(editor, "cmdUpdate")->click();
        child<QPushButton>(editor, "cmdAddRow")->click();
        child<QLineEdit>(editor, "EditItemName")->setText("无房产");
        child<QLineEdit>(editor, "EditMinQty")->setText("-2");
        child<QPushButton>(editor, "cmdUpdate")->click();  // the maximum takes the minimum
        // Moves the current option, 无房产 in row 1, up to row 0. This is why the stored Detail lists
        // 无房产 before 有房产.
        child<QPushButton>(editor, "cmdUp")->click();
        EXPECT_EQ(grid->currentRow(), 0);
        child<QPushButton>(editor, "cmdSave")->click();
    });
    child<QPushButton>(&window, "cmdRename")->click();
    EXPECT_EQ(node(window, "资产状况")->child(0)->text(0), "房产");
    // Each option is stored as name,min,max, followed by a comma and a CR. The -2 minimum was
    // copied into the empty maximum.
    EXPECT_EQ(value("Select Detail from TXYClassBase where TypeCode='00010001'"),
              "无房产,-2,-2,\r有房产,5,10,\r");
    EXPECT_EQ(child<QTableWidget>(&window, "DBGridOption")->rowCount(), 2);

    const QString file = dir.filePath("模型.PJMod");
    home.prompts().answerFile(file);
    window.exportModel();

    // A damaged file is refused with nothing changed; the good one replaces the model.
    const QString damaged = dir.filePath("坏.PJMod");
    // Keeping only the first 50 bytes of the exported file makes a damaged model file.
    ASSERT_TRUE(writeBytes(damaged, readBytes(file).left(50)));
    // The yes answers the import's confirmation, and the file answer supplies the path it then
    // asks for.
    home.prompts().answerQuestion(true);
    home.prompts().answerFile(damaged);
    window.importModel();
    EXPECT_EQ(home.prompts().messages().last(), "导入模型数据失败，可能该数据文件已经损坏！");
    // Still two items after the refused import, so the damaged file changed nothing.
    EXPECT_EQ(value("Select count(*) from TXYClassBase"), "2");
    // Deleting the child first means the later count of 2 and the found 房产 node can only come from
    // the good file.
    ASSERT_TRUE(DM().ExecASQL("Delete from TXYClassBase where TypeCode='00010001'"));
    home.prompts().answerQuestion(true);
    home.prompts().answerFile(file);
    window.importModel();
    EXPECT_EQ(value("Select count(*) from TXYClassBase"), "2");
    ASSERT_NE(node(window, "房产"), nullptr);
    EXPECT_EQ(node(window, "房产")->parent(), node(window, "资产状况"));

    // Items stay in the order of their codes, as the evaluation lists them.
    home.prompts().answerText(QStringLiteral("信用记录"));
    window.items()->addRoot();
    // A second FormShow reloads the tree from the table. 信用记录 still follows 资产状况 because its code
    // 0002 sorts after 0001.
    ASSERT_TRUE(window.FormShow());
    EXPECT_EQ(window.items()->tree()->topLevelItem(0)->text(0), "资产状况");
    EXPECT_EQ(window.items()->tree()->topLevelItem(1)->text(0), "信用记录");
}

TEST(CreditWindows, GradesKeptInTheirList) {
    TempHome home;
    TfrmXYStandard list;
    // Loads the grade list, which starts empty in a fresh home.
    ASSERT_TRUE(list.query());
    onModal("TfrmXYStandardEdit", [&home](QDialog* editor) {
        EXPECT_EQ(editor->windowTitle(), "新增信用级别档案");
        child<QPushButton>(editor, "cmdEnsure")->click();
        // An empty name is refused with a message and the editor stays open, so the edits below
        // apply to the same dialog.
        EXPECT_EQ(home.prompts().messages().last(), "信用级别名称必须输入！");
        child<QLineEdit>(editor, "EditStandardName")->setText("A级");
        // Keys beyond a whole number are refused; a minus leads a negative bound.
        QTest::keyClicks(child<QLineEdit>(editor, "EditScoreMin"), "-5x");
        // The x is dropped and the leading minus kept, so the minimum field accepts negative whole
        // numbers only.
        EXPECT_EQ(child<QLineEdit>(editor, "EditScoreMin")->text(), "-5");
        child<QLineEdit>(editor, "EditScoreMin")->setText("60");
        child<QLineEdit>(editor, "EditScoreMax")->setText("100");
        child<QPushButton>(editor, "cmdEnsure")->click();
    });
    child<QPushButton>(&list, "cmdAdd")->click();
    auto* grid = child<QTableWidget>(&list, "DBGridStandard");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "A级");
    EXPECT_EQ(grid->item(0, 3)->text(), "0");  // an empty limit is 0

    // Held by a borrower: refused; once free: deleted after the question.
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TBuy (Name,ClientType,XYPJID) "
                      "values ('张三',1,(Select ID from TXYStandard))"));
    // Deletion is refused while TBuy still points at the grade through XYPJID.
    child<QPushButton>(&list, "cmdDelete")->click();
    EXPECT_EQ(home.prompts().messages().last(),
              "该信用等级已经有业务数据产生，不能直接删除，您只能修改该信用等级的名称");
    ASSERT_TRUE(DM().ExecASQL("Update TBuy set XYPJID=0"));
    // With the reference cleared, the next delete asks for confirmation. The yes removes the row.
    home.prompts().answerQuestion(true);
    child<QPushButton>(&list, "cmdDelete")->click();
    EXPECT_EQ(grid->rowCount(), 0);
}

// The borrower list's "信用评估": options chosen, a score picked, the grade shown.
TEST(CreditWindows, EvaluateABorrowerAndSeeItsGrade) {
    TempHome home;
    // Rows of the evaluation grid follow this model in code order: row 0 资产状况 (heading), row 1 房产,
    // row 2 信用记录.
    ASSERT_TRUE(replaceScoringModel(
        DM().db(), {{"0001", "", 0, "资产状况", "", ""},
                    {"00010001", "0001", 1, "房产", "", "有房产,5,10,\r无房产,0,0,\r"},
                    {"0002", "", 0, "信用记录", "", "良好,3,3,\r有逾期,-5,-1,\r"}}));
    // The ID -1 marks a new grade. 一般 holds totals above 0 up to 10, and 优良 holds totals above 10
    // up to 100.
    CreditGrade low{-1, "一般", 0, 10, 0};
    CreditGrade high{-1, "优良", 10, 100, 0};
    ASSERT_TRUE(saveCreditGrade(DM().db(), low));
    ASSERT_TRUE(saveCreditGrade(DM().db(), high));
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TBuy (Name,Mobile,SFCode,ClientType,UserType) "
                      "values ('王芳','13800138000','330106',1,0)"));
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    list.show();
    child<QTableView>(&list, "DBGridClientView")->selectRow(0);

    // The callback receives the evaluation dialog opened by cmdXYPG. It picks options by calling
    // chooseOption on the cell of an option column.
    onModal("TfrmXYPG", [](QDialog* dialog) {
        auto* window = qobject_cast<TfrmXYPG*>(dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(child<QLineEdit>(window, "EditClientName")->text(), "王芳");
        auto* grid = child<QTableWidget>(window, "gridPG");
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_TRUE(grid->isColumnHidden(3));  // no item deeper than level 2
        EXPECT_EQ(grid->item(1, 2)->text(), "房产");
        EXPECT_EQ(grid->item(1, 6)->text(), "有房产\n<5-10>");
        EXPECT_EQ(grid->item(0, 6)->text(), "");  // a heading item has no option

        onModal("TfrmSelectScore", [](QDialog* picker) {
            auto* scores = child<QListWidget>(picker, "lbScore");
            // The range 5 to 10 offers six scores (5, 6, 7, 8, 9, 10). The lowest is preselected,
            // and row 3 is 8.
            EXPECT_EQ(scores->count(), 6);
            EXPECT_EQ(scores->currentItem()->text(), "5");
            scores->setCurrentRow(3);
            child<QPushButton>(picker, "cmdEnsure")->click();
        });
        window->chooseOption(1, 6);
        EXPECT_EQ(grid->item(1, 5)->text(), "8");
        window->chooseOption(2, 6);  // <3-3> asks nothing
        EXPECT_EQ(grid->item(2, 4)->text(), "良好");
        // The total is 8 from 房产 plus 3 from 良好, which is 11. That falls in 优良's 10 to 100.
        EXPECT_EQ(child<QLabel>(window, "lblScore")->text(), "分数合计：11");
        child<QPushButton>(window, "cmdSave")->click();
    });
    child<QPushButton>(&list, "cmdXYPJ")->click();
    // After saving, the borrower list's XYPJ column shows the grade name the total fell into.
    EXPECT_EQ(child<ListGrid>(&list, "DBGridClient")->currentValue("XYPJ").toString(), "优良");

    // Reopened: the same choices; the overdue option and a cleared row lower the grade.
    onModal("TfrmXYPG", [](QDialog* dialog) {
        auto* window = qobject_cast<TfrmXYPG*>(dialog);
        auto* grid = child<QTableWidget>(window, "gridPG");
        EXPECT_EQ(grid->item(1, 4)->text(), "有房产");
        EXPECT_EQ(child<QLabel>(window, "lblScore")->text(), "分数合计：11");
        onModal("TfrmSelectScore", [](QDialog* picker) { picker->reject(); });
        // Column 7 holds 信用记录's second option, 有逾期 <-5--1>. The rejected picker leaves its lowest
        // score, -5.
        window->chooseOption(2, 7);  // cancelled picker keeps the lowest
        EXPECT_EQ(grid->item(2, 5)->text(), "-5");
        // The total is 8 + (-5) = 3, which is in 一般's range above 0 up to 10.
        EXPECT_EQ(child<QLabel>(window, "lblScore")->text(), "分数合计：3");
        child<QPushButton>(window, "cmdSave")->click();
    });
    child<QPushButton>(&list, "cmdXYPJ")->click();
    EXPECT_EQ(child<ListGrid>(&list, "DBGridClient")->currentValue("XYPJ").toString(), "一般");
    // One stored score per scored item (房产 and 信用记录). The heading row stores nothing.
    EXPECT_EQ(value("Select count(*) from TXYClassPJ"), "2");
}
