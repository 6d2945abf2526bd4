/*
 * Checks the financing register page's delete, IOU and waste actions on two contracts of one
 * lender, and the loan register's jump to the financings of a loan. The fixture inserts the rows
 * by SQL, presets the filters to today and requires both contracts listed before each test selects
 * one by BillID. Questions are answered beforehand with home.prompts().answerQuestion, and
 * refusals are read from its messages.
 */
#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "test_support.h"
#include "workbench/financing_register_page.h"
#include "workbench/loan_register_page.h"
#include "workbench/main_window.h"

#include <QTabWidget>

using namespace kelvane;

namespace {

// Two contracts of one lender: R1 with a partly paid line, R2 untouched.
class FinancingRegisterActions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
            "Insert into TProvider (ID, ClientName, ClientCode) values (1, '钱二', 'QE')")));
        // R1's only line has GHStu 2 and R2's has 0. The main row's id, read right after its
        // insert, becomes the line's MainID.
        for (const auto& [bill, ghStu] : {std::pair{"R1", 2}, std::pair{"R2", 0}}) {
            ASSERT_TRUE(DM().ExecASQL(
                QStringLiteral("Insert into TRZMain (BillID, ClientID, Total, CheckStu) values "
                               "(?, 1, 100000, 1)"),
                {QLatin1String(bill)}));
            const qint64 id = DM().db().lastInsertId();
            ASSERT_TRUE(DM().ExecASQL(
                QStringLiteral("Insert into TRZDetail (MainID, BillID, YDDate, PayTotal, GHStu) "
                               "values (?, ?, '2026-01-15', 1000, ?)"),
                {id, QLatin1String(bill), ghStu}));
        }
        page.presetFilters(QDate::currentDate());
        ASSERT_TRUE(page.runQuery());
        ASSERT_EQ(page.grid()->model()->rowCount(), 2);
    }
    void select(const char* bill) {
        ASSERT_TRUE(page.grid()->locate(QStringLiteral("BillID"), QLatin1String(bill)));
    }

    test::TempHome home;
    FinancingRegisterPage page;
};

}  // namespace

TEST_F(FinancingRegisterActions, DeleteIouAndWasteFollowTheirRules) {
    select("R1");
    // R1 is refused because its line has a repayment. R2, after a yes answer, is removed together
    // with its line, leaving R1 and one TRZDetail row.
    page.deleteContract();
    EXPECT_EQ(home.prompts().messages().last(),
              QStringLiteral("选定贷款单存在已归还记录，不能删除！"));
    select("R2");
    home.prompts().answerQuestion(true);
    page.deleteContract();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select group_concat(BillID) from TRZMain")),
              QStringLiteral("R1"));
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZDetail")),
              QStringLiteral("1"));

    select("R1");
    home.prompts().answerQuestion(true);
    // markIou stores JTStu 1, and the grid's current row shows it without a new query.
    page.markIou();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select JTStu from TRZMain")), QStringLiteral("1"));
    EXPECT_EQ(page.grid()->currentValue(QStringLiteral("JTStu")).toInt(), 1);

    // With UseXJBank 0, markWaste only shows a message and WasteStu stays 0.
    state().params.UseXJBank = 0;
    page.markWaste();
    EXPECT_EQ(home.prompts().messages().last(),
              QStringLiteral(
                  "您没有启用现金银行，有归还的单据，可直接标志为坏帐，没有回款的 ，可直接删除！"));
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select WasteStu from TRZMain")),
              QStringLiteral("0"));
}

TEST(FinancingOfALoan, TheLoanRegisterShowsTheFinancingsOfItsBorrowersProjects) {
    test::TempHome home;
    ASSERT_TRUE(DM().ExecASQL(
        QStringLiteral("Insert into TBuy (ID, Name, Code) values (7, '王芳', 'WF')")));
    ASSERT_TRUE(DM().ExecASQL(
        QStringLiteral(
            "Insert into TDKMain (BillID, ClientID, CheckStu, JDStart) values ('D1', 7, 1, ?)"),
        {QDate::currentDate()}));
    // Two financing rows with ClientID 0, their TZDirect naming projects. After showFinancing on
    // D1, only the one carrying the borrower's name 王芳 is listed.
    for (const char* project : {"王芳的店", "李强的厂"})
        ASSERT_TRUE(DM().ExecASQL(
            QStringLiteral("Insert into TRZMain (BillID, ClientID, TZDirect) values (?, 0, ?)"),
            {QString::fromUtf8(project), QString::fromUtf8(project)}));
    TfrmJDMain window;
    ASSERT_TRUE(window.FormCreate());
    window.loanRegister()->runQuery();
    ASSERT_TRUE(window.loanRegister()->grid()->locate(QStringLiteral("BillID"), "D1"));
    window.loanRegister()->showFinancing();
    EXPECT_EQ(window.pageControl()->currentIndex(), int(TfrmJDMain::PageFinancing));
    ASSERT_EQ(window.financingRegister()->grid()->model()->rowCount(), 1);
    EXPECT_EQ(window.financingRegister()->grid()->currentValue(QStringLiteral("TZDirect")),
              QStringLiteral("王芳的店"));
}
