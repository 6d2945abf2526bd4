/*
 * Drives the collection calendar, collection schedule, overdue interest run and repayment details
 * pages of a shown main window. They run over one borrower whose loan the fixture saves with
 * LoanStore. All dates are offsets from the day the test runs, so the expected due days, overdue
 * days and month counts are worked out from that day. Modal dialogs are answered by onModal
 * handlers registered before the call that opens them, and messages shown to the user are read
 * back from home.prompts().
 */
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "loans/loan_store.h"
#include "parties/modal_driver.h"
#include "test_support.h"
#include "workbench/collection_calendar_page.h"
#include "workbench/collection_schedule_page.h"
#include "workbench/loan_register_page.h"
#include "workbench/main_window.h"
#include "workbench/repayment_details_page.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

// A main window over one borrower with a loan of rule 1 (0.1 % a day overdue)
// whose first line fell due five days ago and whose second falls due in a week.
class CollectionPages : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
            "Insert into TBuy (ID, Name, Code, Mobile) values (1, '王芳', 'WF', '13800000001')")));
        LoanContract c;
        c.loan.BillID = QStringLiteral("D1");
        c.loan.ClientID = 1;
        c.loan.CheckStu = 1;
        c.loan.Total = 2000;
        c.loan.JDStart = today.addDays(-35);
        c.loan.JDEnd = today.addDays(7);
        c.loan.LLType = UnitDay;
        c.loan.LLRateYQ = 0.1;
        c.loan.YQLXCalc = 1;
        for (int i : {-5, 7}) {
            LoanLine l;
            l.SortIdx = i < 0 ? 1 : 2;
            l.YDDate = today.addDays(i);
            l.PayBJ = 1000;
            l.PayTotal = 1000;
            c.lines << l;
        }
        c.loan.YingHTotal = 2000;
        ASSERT_TRUE(LoanStore(DM().db()).save(c));
        // A folder in use: no first-run guide over the pages.
        ASSERT_TRUE(test::writeBytes(home.file("NotFirst.txt"), "x"));
        ASSERT_TRUE(window.FormCreate());
        window.resize(1366, 728);
        window.show();
    }

    // Read once per fixture, so every offset in a test is taken from the same day even if the test
    // runs past midnight.
    const QDate today = QDate::currentDate();
    TempHome home;
    TfrmJDMain window;
};

}  // namespace

TEST_F(CollectionPages, TheCalendarMarksTheDueDayAndOffersItsLine) {
    ASSERT_TRUE(window.runCommand(QStringLiteral("催款日程")));
    CollectionCalendarPage* page = window.collectionCalendar();
    const QDate due = today.addDays(7);
    // presetMonth picks the month that holds the due day. The CalendarDay found for that day gives
    // its row and day column, and the cell to the right of the day number lists the borrowers due.
    page->presetMonth(due);
    page->rebuild();
    const auto day = std::find_if(page->month().days.cbegin(), page->month().days.cend(),
                                  [&](const CalendarDay& d) { return d.date == due; });
    ASSERT_NE(day, page->month().days.cend());
    QTableWidgetItem* info = page->grid()->item(day->row, day->dayColumn + 1);
    EXPECT_EQ(info->text(), QStringLiteral("需跟踪：1个顾客！\n◇王芳→1000.00\n"));
    // dueMenu offers one action per due entry of that cell; the day-number cell itself gives no
    // menu.
    QMenu* menu = page->dueMenu(day->row, day->dayColumn + 1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("跟踪>>王芳→1000.00"));
    EXPECT_EQ(page->dueMenu(day->row, day->dayColumn), nullptr);  // the day number's cell
}

TEST_F(CollectionPages, AFollowUpNoteIsRequiredStoredAndShownInTheSchedule) {
    CollectionSchedulePage* page = window.collectionSchedule();
    page->presetRange(today.addDays(-10), 30);
    page->runQuery();
    ASSERT_EQ(page->grid()->model()->rowCount(), 2);
    ASSERT_TRUE(page->grid()->locate(QStringLiteral("SortIdx"), 1));
    EXPECT_EQ(page->grid()->currentValue(QStringLiteral("YQDays")).toInt(), 5);

    // The handler first clicks cmdSH with no note and checks the dialog stays open, then enters a
    // note and clicks again. The refusal's message is checked after noteCurrent returns.
    onModal(QStringLiteral("TfrmShowCKTZ"), [&](QDialog* dialog) {
        EXPECT_EQ(child<QLineEdit>(dialog, "EditYH")->text(), QStringLiteral("1000.00"));
        child<QPushButton>(dialog, "cmdSH")->click();  // no note yet: refused
        EXPECT_TRUE(dialog->isVisible());
        child<QLineEdit>(dialog, "EditDesp")->setText(QStringLiteral("电话已通知"));
        child<QPushButton>(dialog, "cmdSH")->click();
    });
    page->noteCurrent();
    EXPECT_TRUE(home.prompts().messages().contains(QStringLiteral("请输入催款说明！")));
    // The stored latest note is the day as yy-MM-dd, a space, then the note text.
    EXPECT_EQ(page->grid()->currentValue(QStringLiteral("RecentTZDesp")).toString(),
              today.toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(" 电话已通知"));
    EXPECT_EQ(page->reminderRecipients().size(), 1);

    // "短信催款" hands the gathered reminders to the sending window.
    onModal(QStringLiteral("TfrmSMSSend"), [&](QDialog* dialog) {
        // The single row of ListTarget, its four columns joined with tabs, must equal the gathered
        // recipient string.
        auto* list = child<QTableWidget>(dialog, "ListTarget");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 0)->text() + u'\t' + list->item(0, 1)->text() + u'\t' +
                      list->item(0, 2)->text() + u'\t' + list->item(0, 3)->text(),
                  page->reminderRecipients().value(0));
        dialog->reject();
    });
    page->sendReminders();
}

TEST_F(CollectionPages, TheOverdueRunFromTheMenuChangesTheRegister) {
    LoanRegisterPage* reg = window.loanRegister();
    reg->runQuery();
    ASSERT_TRUE(reg->grid()->locate(QStringLiteral("BillID"), QStringLiteral("D1")));
    EXPECT_DOUBLE_EQ(reg->grid()->currentValue(QStringLiteral("YingHTotal")).toDouble(), 2000);

    ASSERT_TRUE(window.runCommand(QStringLiteral("延期利息全部重新计算")));
    EXPECT_TRUE(home.prompts().messages().contains(
        QStringLiteral("有1条贷款记录已经逾期未归还，请点确认软件自动按延期日利率生成逾期利息！")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("贷款管理：逾期贷款利息更新 1/1"));
    ASSERT_TRUE(reg->grid()->locate(QStringLiteral("BillID"), QStringLiteral("D1")));
    // Five days at 0.1 % on 1000.
    EXPECT_NEAR(reg->grid()->currentValue(QStringLiteral("YingHTotal")).toDouble(), 2005, 1e-9);
    // YCGHLXTotal holds the 5 of overdue interest, the same amount by which YingHTotal rose from
    // 2000 to 2005.
    EXPECT_NEAR(reg->grid()->currentValue(QStringLiteral("YCGHLXTotal")).toDouble(), 5, 1e-9);

    // The daily run does nothing more the same day.
    home.prompts().clear();
    // A second run on the same day shows no message at all.
    window.runDailyOverdueInterest();
    EXPECT_TRUE(home.prompts().messages().isEmpty());

    // A run with nothing overdue leaves the caption alone.
    window.setWindowTitle(QStringLiteral("民间借贷管理软件"));
    // With every line marked repaid nothing is overdue, and CalcYQLX leaves unchanged the caption
    // set just before.
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Update TDKYDDetail set GHStu=1")));
    window.CalcYQLX();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("民间借贷管理软件"));
}

TEST_F(CollectionPages, PagesQueryWhenFirstShown) {
    ASSERT_TRUE(window.runCommand(QStringLiteral("催款日程表")));
    // "本月" runs: the line of five days ago is listed while it is this month's.
    const int thisMonth = today.addDays(-5).month() == today.month() ? 1 : 0;
    EXPECT_EQ(window.collectionSchedule()->grid()->model()->rowCount(),
              thisMonth + (today.addDays(7).month() == today.month() ? 1 : 0));
    ASSERT_TRUE(DM().ExecASQL(
        QStringLiteral(
            "Update TDKYDDetail set GHStu=1, GHTotal=PayTotal, GHDate=? where SortIdx=1"),
        {today}));
    ASSERT_TRUE(window.runCommand(QStringLiteral("回款明细")));
    EXPECT_EQ(window.repaymentDetails()->grid()->model()->rowCount(), 1);
}
