/*
 * Checks the account ledger, adjustments and journal pages, and the main window commands that open
 * them, against rows the fixture writes straight into the tables. Each test sets date editors,
 * line edits and buttons found by object name, then reads the page grids and their footers. Grid
 * values are read through `column`, which follows the displayed row order. The seeded moments sit
 * on both sides of each period edge, so the expected lists show which boundary times a page counts
 * in and which it leaves out.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "grid/list_grid.h"
#include "test_support.h"
#include "workbench/cash_bank_pages.h"
#include "workbench/main_window.h"

namespace kelvane::test {
namespace {

// Two accounts and a disabled one, their movements posted at chosen moments,
// adjustments and journal lines.
class CashBankPages : public ::testing::Test {
  protected:
    // The two enabled accounts hold 1500 and -100 and the disabled one 99, so a listed total of
    // 1400 shows the disabled row is skipped. The first account's four movements fall before
    // March, on its first instant, on its last minute and just after it.
    void SetUp() override {
        icbc_ = bank("工商银行", "6222001", 0);
        ccb_ = bank("建设银行", "6227002", 0);
        closed_ = bank("旧帐户", "6200003", 1);
        balance(icbc_, 1500);
        balance(ccb_, -100);
        balance(closed_, 99);
        movement(icbc_, "2026-02-20 10:00:00", 2, 1000, 0, 1000);  // before the period
        movement(icbc_, "2026-03-01 00:00:00", 3, 800, 0, 1800);
        movement(icbc_, "2026-03-31 23:59:00", 1, 0, 300, 1500);
        movement(icbc_, "2026-04-01 00:00:00", 0, 5, 0, 1505);  // the day after
        movement(ccb_, "2026-03-15 09:00:00", 7, 0, -100, -100);
        // One adjustment per enabled account, +500 on the 10th and -50 on the 20th of March, each
        // with its own bill number and handler for the filter cases.
        adjustment("T202603100001", "2026-03-10 09:00:00", icbc_, 500, "张会计");
        adjustment("T202603200001", "2026-03-20 09:00:00", ccb_, -50, "李出纳");
        // D1 names 王明 as borrower and R1 names 王明远 as lender, so a search for 王明 has to look at
        // both names and match part of one. D2 lies in April to test the period.
        journal("D1", "2026-03-05 10:00:00", "王明", "", 0, 3000);
        journal("R1", "2026-03-06 10:00:00", "", "王明远", 5000, 0);
        journal("D2", "2026-04-02 10:00:00", "赵四", "", 0, 700);
    }

    // Every helper goes through here. A failed statement fails the current test with the
    // database's message, and the last insert id returned is what bank() hands back as the account
    // id.
    qint64 exec(const QString& sql, const QVariantList& params) {
        EXPECT_TRUE(DM().db().exec(sql, params)) << DM().db().lastErrorMessage().toStdString();
        return DM().db().lastInsertId();
    }
    // useStu is 1 only for the third account, the disabled one. The holder name is the same fixed
    // value for all three.
    qint64 bank(const char* name, const char* number, int useStu) {
        return exec("insert into TBank (BankName, BankNo, KHRName, UseStu) values (?, ?, ?, ?)",
                    {QString::fromUtf8(name), QString::fromLatin1(number), "公司", useStu});
    }
    void balance(qint64 bankId, double total) {
        exec("insert into TBankTotal (BankID, Total) values (?, ?)", {bankId, total});
    }
    // The arguments are the account, the time as text, the bill type, money in, money out and the
    // running total after the movement. Every row gets the same BillID.
    void movement(qint64 bankId, const char* at, int type, double in, double out, double total) {
        exec(
            "insert into TBankDetail (BankID, OcrTime, BillType, BillID, IncomeTotal, OutTotal,"
            " Total) values (?, ?, ?, 'X', ?, ?, ?)",
            {bankId, QString::fromLatin1(at), type, in, out, total});
    }
    // TZType follows the sign: 1 for a negative total, 0 otherwise. So the -50 adjustment is the
    // one later shown as 减少. Every adjustment is stored with CheckStu 1.
    void adjustment(const char* bill, const char* at, qint64 bankId, double total,
                    const char* handler) {
        exec(
            "insert into TBankTZ (BillID, OcrTime, BankID, Total, TZType, YWJB, CheckStu)"
            " values (?, ?, ?, ?, ?, ?, 1)",
            {QString::fromLatin1(bill), QString::fromLatin1(at), bankId, total, total < 0 ? 1 : 0,
             QString::fromUtf8(handler)});
    }
    // MainID counts up from 1 through journalLines_, so each line gets its own. An income line
    // gets BillType 2 and SZType 0, a payment line BillType 0 and SZType 1.
    void journal(const char* bill, const char* at, const char* borrower, const char* lender,
                 double in, double out) {
        exec(
            "insert into TXJDetail (BillID, MainID, BillType, SZType, OcrTime, ClientName,"
            " ProvName, SRTotal, ZCTotal) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(bill), ++journalLines_, in > 0 ? 2 : 0, in > 0 ? 0 : 1,
             QString::fromLatin1(at), QString::fromUtf8(borrower), QString::fromUtf8(lender), in,
             out});
    }
    // Walks the view rows in displayed order and maps each to its source row, so the list reflects
    // the page's sorting and filtering rather than the storage order.
    static QStringList column(ListGrid* grid, const char* field) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()
                       ->value(grid->model()->sourceRowAt(r), QLatin1String(field))
                       .toString();
        return out;
    }

    TempHome home_;
    qint64 icbc_ = 0, ccb_ = 0, closed_ = 0;
    int journalLines_ = 0;
};

TEST_F(CashBankPages, BalancesAndTheMovementsOfTheCurrentAccount) {
    AccountLedgerPage page;
    page.findChild<QDateEdit*>("dtBankDStart")->setDate(QDate(2026, 3, 1));
    page.findChild<QDateEdit*>("dtBankDEnd")->setDate(QDate(2026, 3, 31));
    page.ReadyXJTotal();
    // The disabled account keeps its balance row but is not listed.
    EXPECT_EQ(column(page.balances(), "BankName"), (QStringList{"工商银行", "建设银行"}));
    // The footer's fourth cell sums the listed balances: 1500 + (-100) = 1400, without the
    // disabled account's 99.
    EXPECT_EQ(page.balances()->footer()->cellText(3), QStringLiteral("1400.00"));
    // The first account's movements of March, newest first: the one at 23:59 of
    // the last day is in, the ones before and after are out.
    EXPECT_EQ(column(page.movements(), "OcrTime"),
              (QStringList{"2026-03-31 23:59:00", "2026-03-01 00:00:00"}));
    // The grid shortens the stored time to a two-digit year and drops the seconds.
    EXPECT_EQ(page.movements()->model()->text(0, 0), QStringLiteral("26-03-31 23:59"));
    // Bill type 1, the movement at 23:59, is displayed as 外放贷款.
    EXPECT_EQ(page.movements()->model()->text(0, 1), QStringLiteral("外放贷款"));
    EXPECT_EQ(page.movements()->footer()->cellText(0), QStringLiteral("合计2条"));

    // The movements follow the current account.
    ASSERT_TRUE(page.balances()->locate(QStringLiteral("BankID"), ccb_));
    EXPECT_EQ(column(page.movements(), "BillType"), QStringList{"7"});
    EXPECT_EQ(page.movements()->model()->text(0, 4), QStringLiteral("-100.00"));
}

TEST_F(CashBankPages, AdjustmentFilters) {
    AdjustmentsPage page;
    // Presetting with 25 March gives a date range that holds both adjustments, as the first case
    // shows.
    page.presetFilters(QDate(2026, 3, 25));
    struct Case {
        bool byDate;
        const char* bill;
        const char* account;
        const char* handler;
        QStringList expected;
    };
    // Bill numbers match by part ("0320"). The account field matches either the bank number
    // ("6222") or the bank name ("建设"). "%" matches nothing, so it is taken as a literal character
    // and not as a wildcard. Results come newest first.
    const Case cases[] = {
        {true, "", "", "", {"T202603200001", "T202603100001"}},
        {true, "0320", "", "", {"T202603200001"}},
        {true, "", "6222", "", {"T202603100001"}},
        {true, "", "建设", "", {"T202603200001"}},
        {true, "", "", "张", {"T202603100001"}},
        {true, "%", "", "", {}},
    };
    for (const Case& c : cases) {
        page.findChild<QCheckBox*>("chkTZDate")->setChecked(c.byDate);
        page.findChild<QLineEdit*>("EditTZBillID")->setText(QLatin1String(c.bill));
        page.findChild<QLineEdit*>("EditBankName")->setText(QString::fromUtf8(c.account));
        QComboBox* handler = page.findChild<QComboBox*>("cmbCWJB");
        handler->setEditText(QString::fromUtf8(c.handler));
        // Return in the handler combo's line edit runs the query with all four filters of the
        // case.
        QTest::keyClick(handler->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(column(page.grid(), "BillID"), c.expected) << c.bill << c.account << c.handler;
    }
    // Out of the date range until the date filter is switched off by a click.
    page.findChild<QLineEdit*>("EditTZBillID")->clear();
    page.findChild<QLineEdit*>("EditBankName")->clear();
    page.findChild<QComboBox*>("cmbCWJB")->setEditText(QString());
    // With a start of 15 March, only the adjustment of the 20th stays in range once Button52
    // queries again.
    page.findChild<QDateEdit*>("dtTZStart")->setDate(QDate(2026, 3, 15));
    page.findChild<QPushButton*>("Button52")->click();
    EXPECT_EQ(column(page.grid(), "BillID"), QStringList{"T202603200001"});
    // The date box is still checked from the last case, so this click switches the date filter off
    // and queries again.
    page.findChild<QCheckBox*>("chkTZDate")->click();
    EXPECT_EQ(page.grid()->model()->sourceRowCount(), 2);
    // Row 0 is the newest, the -50 adjustment, whose TZType 1 shows as 减少. The footer sums 500 +
    // (-50) = 450.
    EXPECT_EQ(page.grid()->model()->text(0, 1), QStringLiteral("减少"));
    EXPECT_EQ(page.grid()->footer()->cellText(6), QStringLiteral("450.00"));
}

TEST_F(CashBankPages, JournalOfAPeriodMatchesBorrowersAndLenders) {
    JournalPage page;
    page.findChild<QDateEdit*>("dtStartXJDetail")->setDate(QDate(2026, 3, 1));
    page.findChild<QDateEdit*>("dtEndXJDetail")->setDate(QDate(2026, 3, 31));
    QLineEdit* party = page.findChild<QLineEdit*>("EditClientXJDetail");
    party->setText(QStringLiteral("王明"));
    QTest::keyClick(party, Qt::Key_Return);
    EXPECT_EQ(column(page.grid(), "BillID"), (QStringList{"R1", "D1"}));
    // Both R1 and D1 match, newest first. The footer's 5000.0 equals R1's income; D1 brings in
    // nothing.
    EXPECT_EQ(page.grid()->footer()->cellText(6), QStringLiteral("5000.0"));
    EXPECT_EQ(page.grid()->model()->text(0, 2), QStringLiteral("收入"));

    party->clear();
    QLineEdit* bill = page.findChild<QLineEdit*>("EditBillIDXJDetail");
    bill->setText(QStringLiteral("D"));
    // The bill filter "D" also fits D2, but D2 is dated 2 April, outside the March period, so only
    // D1 is left.
    page.findChild<QPushButton*>("cmdQueryXJDetail")->click();
    EXPECT_EQ(column(page.grid(), "BillID"), QStringList{"D1"});
}

TEST_F(CashBankPages, ToolbarOpensThePagesWithTheirLists) {
    TfrmJDMain window;
    ASSERT_TRUE(window.FormCreate());
    // This caption switches the main tabs to the cash and bank page and its inner PageControl3 to
    // the adjustments tab. Both grids on that page have queried.
    ASSERT_TRUE(window.runCommand(QStringLiteral("现金银行调帐")));
    EXPECT_EQ(window.pageControl()->currentIndex(), TfrmJDMain::PageCashBank);
    EXPECT_EQ(window.findChild<QTabWidget*>("PageControl3")->currentWidget(), window.adjustments());
    EXPECT_TRUE(window.accountLedger()->balances()->hasQueried());
    EXPECT_TRUE(window.adjustments()->grid()->hasQueried());

    // The journal command sets the period to the first and last days of the current month, e.g. 1
    // to 30 in a 30-day month.
    ASSERT_TRUE(window.runCommand(QStringLiteral("往来对帐")));
    EXPECT_EQ(window.pageControl()->currentIndex(), TfrmJDMain::PageJournal);
    const JournalFilter f = window.journal()->filter();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f.start, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(f.end, QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_TRUE(window.journal()->grid()->hasQueried());
}

}  // namespace
}  // namespace kelvane::test
