/*
 * Exercises the loan register page's actions against a ledger fixture holding six loans in
 * distinct check, waste and repayment states, each with one detail line. SetUp inserts the loans,
 * widens the filters and runs the query, so every test starts with all six listed. A test selects
 * a row by BillID, queues its prompt answers or dialog handlers before the click that raises them,
 * clicks a named control, then compares the stored columns with the grid's current row. UseXJBank
 * and UseXJMX live in process-wide state, so TearDown puts them back to zero after each test.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "ledger/ledger_fixture.h"
#include "workbench/loan_register_page.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Loans in every state the actions care about, all listed.
class RegisterActions : public LedgerTest {
  protected:
    void SetUp() override {
        bank = addBank(QStringLiteral("工行"));
        client = addBorrower(QStringLiteral("王芳"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // BillID, CheckStu, WasteStu, line state (-1: no line)
        loan("D1", 0, 0, 0, today);                         // pre-registered, unpaid
        loan("D2", 1, 0, 0, today);                         // effective, unpaid
        loan("D3", 1, 0, 1, today);                         // effective, a line repaid
        loan("D4", 1, 0, 2, today);                         // effective, a line partly repaid
        loan("D5", 1, 1, 0, today);                         // wasted
        loan("D6", 0, 0, 0, QStringLiteral("2020-01-01"));  // pre-registered, lent long ago
        // The combo index and both include boxes widen the list so the wasted D5 and the long-ago
        // D6 stay listed; later tests count six rows and depend on this.
        page.presetFilters(QDate::currentDate());
        child<QComboBox>(&page, "cmbJFStu")->setCurrentIndex(2);
        child<QCheckBox>(&page, "chkIncludeSZ")->setChecked(true);
        child<QCheckBox>(&page, "chkIncludeWasteDK")->setChecked(true);
        ASSERT_TRUE(page.runQuery());
    }
    // state() outlives the test, so a cash-bank flag left on here would change which refusals the
    // next test sees.
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
    }
    // Every loan gets Total 2000, the fixed description and YWJB, plus one detail line whose GHStu
    // is lineState; the postings checked later copy these values.
    void loan(const char* bill, int check, int waste, int lineState, const QString& start) {
        const qint64 id = insert(
            QStringLiteral("Insert into TDKMain (BillID, ClientID, CheckStu, WasteStu, Total, "
                           "JDStart, desp, YWJB) values (?,?,?,?,2000,?,'备','张三')"),
            {QLatin1String(bill), client, check, waste, start});
        insert(QStringLiteral("Insert into TDKYDDetail (MainID, BillID, GHStu, PayBJ, PayTotal) "
                              "values (?,?,?,2000,2000)"),
               {id, QLatin1String(bill), lineState});
    }
    // Moves the grid's current row to the given bill; the actions below act on whatever row is
    // current.
    void select(const char* bill) {
        ASSERT_TRUE(page.grid()->locate(QStringLiteral("BillID"), QLatin1String(bill))) << bill;
    }
    // Reads from the database, not the grid, and yields an empty string when no row matches, which
    // is how deletion is detected; the field name is spliced into the SQL, so only pass column
    // names.
    QString column(const char* bill, const char* field) {
        return DM().GetDataBySQL(
            QStringLiteral("Select %1 from TDKMain where BillID=?").arg(QLatin1String(field)),
            {QLatin1String(bill)});
    }
    // Reads the grid's current row, showing whether the page updated its row in place after an
    // action.
    QVariant shown(const char* field) { return page.grid()->currentValue(QLatin1String(field)); }
    // Yields an empty string when no message has been shown yet.
    QString lastMessage() {
        const QStringList m = home.prompts().messages();
        return m.isEmpty() ? QString() : m.last();
    }

    qint64 bank = 0;
    qint64 client = 0;
    LoanRegisterPage page;
};

struct RefusalCase {
    const char* button;
    const char* bill;
    int useXJBank;
    const char* message;
};

}  // namespace

// Each case names a button, a bill and the cash-bank setting that makes the action refuse, with
// the exact message expected.
TEST_F(RegisterActions, RefusalsLeaveTheLoanAsItWas) {
    const RefusalCase cases[] = {
        {"cmdDelete", "D3", 0, "选定贷款单存在已归还记录，不能删除！"},
        {"cmdDelete", "D4", 0, "选定贷款单存在已归还记录，不能删除！"},
        {"cmdDelete", "D2", 1,
         "你启用了现金银行功能，已经预登记审核生效的单据不能删除，只能废弃！"},
        {"cmdRepay", "D1", 0,
         "预登记借款合同可随意修改，不能做回款确认！\n请首先确认 [预登记生效]"},
        {"cmdRepay", "D5", 0, "选定贷款业务已经废弃！"},
        {"cmdEffective", "D2", 0, "选定业务已生效！"},
        {"cmdWaste", "D2", 0,
         "您没有启用现金银行，有归还的单据，可直接标志为坏帐，没有回款的 ，可直接删除！"},
        {"cmdWaste", "D5", 1, "选定贷款业务已经废弃！"},
        {"cmdWaste", "D4", 1,
         "选定贷款单存在已归还记录，不能废弃，只能标记为坏帐，（或撤消已归还后再废弃）！"},
    };
    // UseXJBank changes per case because some refusals hold only with it on or off: deleting D2 is
    // refused with it on, wasting D2 with it off.
    for (const RefusalCase& c : cases) {
        state().params.UseXJBank = c.useXJBank;
        select(c.bill);
        click(&page, c.button);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message)) << c.button << " " << c.bill;
    }
    // Nothing was deleted, no bank posting was made, and every CheckStu/WasteStu pair still
    // matches the fixture, e.g. D1 0,0 gives "00" and D5 1,1 gives "11".
    EXPECT_EQ(count(QStringLiteral("TDKMain")), 6);
    EXPECT_EQ(count(QStringLiteral("TDKYDDetail")), 6);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
    EXPECT_EQ(DM().GetDataBySQL("Select group_concat(CheckStu || WasteStu, ',') from TDKMain"),
              QStringLiteral("00,10,10,10,11,00"));
}

// The first answer, No, leaves D1 in place; the second, Yes, removes the header and its detail
// lines.
TEST_F(RegisterActions, DeleteAPreRegisteredLoanWithTheLedgerOn) {
    state().params.UseXJBank = 1;
    select("D1");
    home.prompts().answerQuestion(false);
    click(&page, "cmdDelete");
    EXPECT_EQ(column("D1", "ID").isEmpty(), false);
    home.prompts().answerQuestion(true);
    click(&page, "cmdDelete");
    EXPECT_TRUE(column("D1", "ID").isEmpty());
    EXPECT_EQ(DM().GetDataBySQL("Select Count(*) from TDKYDDetail where BillID='D1'"), "0");
    // The row leaves the list without a new query.
    EXPECT_EQ(page.grid()->model()->sourceRowCount(), 5);
    EXPECT_FALSE(page.grid()->locate(QStringLiteral("BillID"), QStringLiteral("D1")));
}

// D6 started in 2020, so the date warning is asked first; answering No leaves its CheckStu at 0.
TEST_F(RegisterActions, MakingEffectivePostsThePayout) {
    state().params.UseXJBank = 1;
    state().params.UseXJMX = 1;
    // Lent long ago: the date warning comes first; No stops.
    select("D6");
    home.prompts().answerQuestion(false);
    click(&page, "cmdEffective");
    EXPECT_EQ(home.prompts().shown().back().text,
              QStringLiteral("警告：选定业务的放款时间与当前时间不一致！\n"
                             "如果是放款日才开始计算利息，请修改合同中回款的约定！"));
    // Lent today: one question, then the journal dialog.
    select("D1");
    home.prompts().answerQuestion(true);
    // The handler is registered before the click because the journal dialog is modal and the click
    // does not return until it closes; it picks the bank added in SetUp.
    whenModalShows(QStringLiteral("TfrmXJLS"), [](QWidget* dialog) {
        pickAccountWhenAsked(QStringLiteral("工行"));
        click(dialog, "SpeedButton1");
        click(dialog, "cmdEnsure");
    });
    click(&page, "cmdEffective");
    EXPECT_EQ(column("D1", "CheckStu"), "1");
    EXPECT_EQ(shown("CheckStu").toInt(), 1);
    EXPECT_EQ(column("D6", "CheckStu"), "0");
    // The payout copies the loan's Total 2000, description and YWJB into one bank row with
    // BillType 1 and CustType 1, and with UseXJMX on, a journal line of 2000 for D1.
    EXPECT_EQ(DM().GetDataBySQL("Select BillType || ':' || CustType || ':' || OutTotal || ':' || "
                                "Desp || ':' || YWJB from TBankDetail"),
              QStringLiteral("1:1:2000.0:备:张三"));
    EXPECT_EQ(DM().GetDataBySQL("Select BillID || ':' || ZCTotal from TXJDetail where BillType=0"),
              QStringLiteral("D1:2000.0"));
}

// D2 is effective, so wasting it asks a warning and a confirmation and needs an account; the
// reversal posts BillType 7 with OutTotal -2000 and a description prefixed to the loan's own.
TEST_F(RegisterActions, WasteReversesOnlyAnEffectiveLoan) {
    state().params.UseXJBank = 1;
    // Effective: warning, account, confirmation.
    select("D2");
    home.prompts().answerQuestion(true);
    home.prompts().answerQuestion(true);
    pickAccountWhenAsked(QStringLiteral("工行"));
    click(&page, "cmdWaste");
    EXPECT_EQ(column("D2", "WasteStu"), "1");
    EXPECT_EQ(shown("WasteStu").toInt(), 1);
    EXPECT_EQ(DM().GetDataBySQL("Select BillType || ':' || CustType || ':' || OutTotal || ':' || "
                                "Total || ':' || Desp from TBankDetail"),
              QStringLiteral("7:1:-2000.0:2000.0:废弃借款单据：备"));
    // Pre-registered: only the confirmation, nothing posted.
    select("D1");
    // D1 was never made effective: one question, WasteStu set, and the bank table still holds only
    // the D2 reversal.
    home.prompts().answerQuestion(true);
    click(&page, "cmdWaste");
    EXPECT_EQ(column("D1", "WasteStu"), "1");
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);
}

TEST_F(RegisterActions, MarksOfBadDebtIouAndAttention) {
    select("D2");
    const struct {
        const char* action;
        int szStu;
    } marks[] = {{"NDead", 2}, {"NDoubtful", 1}, {"NNormal", 0}};
    // Each mark is confirmed with Yes and sets SZStu: dead 2, doubtful 1, normal 0, both stored
    // and in the current grid row.
    for (const auto& m : marks) {
        home.prompts().answerQuestion(true);
        page.findChild<QAction*>(QLatin1String(m.action))->trigger();
        EXPECT_EQ(column("D2", "SZStu"), QString::number(m.szStu)) << m.action;
        EXPECT_EQ(shown("SZStu").toInt(), m.szStu);
    }
    // front() is the first question asked, for the dead mark; back() is the last, for normal.
    EXPECT_EQ(home.prompts().shown().front().text,
              QStringLiteral("你确认将顾客[王芳]的贷款记录标记为（死帐）吗？\n"
                             "一旦标记为死帐，未确认为收回的回款约定将不再纳入提醒！"));
    EXPECT_EQ(home.prompts().shown().back().text,
              QStringLiteral("你确认将顾客[王芳]的贷款记录标记为（正常）吗？\n"));

    // The IOU button toggles JTStu: the first click sets 1, and the second asks to undo and sets
    // 0.
    home.prompts().answerQuestion(true);
    click(&page, "cmdIOU");
    EXPECT_EQ(column("D2", "JTStu"), "1");
    home.prompts().answerQuestion(true);
    click(&page, "cmdIOU");
    EXPECT_EQ(home.prompts().shown().back().text,
              QStringLiteral(
                  "选定贷款业务已经记录为已收借条！\n您确认撤消选定贷款业务的借条已收状态吗？"));
    EXPECT_EQ(column("D2", "JTStu"), "0");

    // The attention level belongs to the borrower: every loan shows it after the query.
    page.findChild<QAction*>(QStringLiteral("NLevel2"))->trigger();
    // ZDGZStu is written to the borrower's TBuy row, and after the requery the current row is
    // still D2; since all six loans share one borrower, every row shows 2.
    EXPECT_EQ(DM().GetDataBySQL("Select ZDGZStu from TBuy where ID=?", {client}), "2");
    EXPECT_EQ(shown("BillID").toString(), QStringLiteral("D2"));
    for (int r = 0; r < page.grid()->model()->sourceRowCount(); ++r)
        EXPECT_EQ(page.grid()->model()->value(r, QStringLiteral("ZDGZStu")).toInt(), 2);
}

TEST_F(RegisterActions, EmptyListRefusesTheMarks) {
    // Only the headers are deleted; the requery leaves an empty list, and each mark refuses with
    // its own message.
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Delete from TDKMain")));
    page.runQuery();
    page.findChild<QAction*>(QStringLiteral("NDead"))->trigger();
    EXPECT_EQ(lastMessage(), QStringLiteral("没有可标注为死帐的贷款记录"));
    page.findChild<QAction*>(QStringLiteral("NNormal"))->trigger();
    EXPECT_EQ(lastMessage(), QStringLiteral("没有可标注的贷款记录"));
    click(&page, "cmdIOU");
    EXPECT_EQ(lastMessage(), QStringLiteral("没有可标记的贷款记录！"));
}

TEST_F(RegisterActions, DoubleClickEditsTheLoanAndRequeriesAtIt) {
    select("D3");
    // The ID is kept to prove the requery after editing returns to the same loan.
    const QVariant id = shown("ID");
    bool opened = false;
    whenModalShows(QStringLiteral("TfrmDKEdit"), [&](QWidget* editor) {
        opened = true;
        EXPECT_EQ(child<QLineEdit>(editor, "EditBillID")->text(), QStringLiteral("D3"));
        child<QPlainTextEdit>(editor, "EditDesp")->setPlainText(QStringLiteral("改"));
        click(editor, "cmdEnsure");
    });
    auto* view = page.grid()->view();
    // Emitting the view's signal with the current index stands in for a real double click.
    Q_EMIT view->doubleClicked(view->currentIndex());
    EXPECT_TRUE(opened);
    EXPECT_EQ(column("D3", "desp"), QStringLiteral("改"));
    // Requeried and back on the same loan.
    EXPECT_EQ(shown("ID"), id);
    EXPECT_EQ(shown("desp").toString(), QStringLiteral("改"));
}

// The fixture's query already filled six rows; clearing the rows before each start shows that
// whatever refills them came from the first query.
TEST_F(RegisterActions, FirstQueryFillsTheGridFromAWorkerAndIsNotRunAgain) {
    const int listed = page.grid()->model()->rowCount();
    ASSERT_EQ(listed, 6);

    // Taken while the worker may still run: the first activation waits for it.
    page.grid()->setRows({});
    page.startFirstQuery();
    // finishFirstQuery waits for the worker and delivers its six rows.
    EXPECT_TRUE(page.finishFirstQuery());
    EXPECT_EQ(page.grid()->model()->rowCount(), listed);

    // Delivered by the event loop, as while the splash shows; a loan added after
    // that is not there, so the first activation did not query again.
    page.grid()->setRows({});
    page.startFirstQuery();
    // Here the event loop delivers the rows; D9 is added afterwards, and finishing still leaves
    // six rows and no message, so no second query ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.grid()->model()->rowCount() == listed; }));
    loan("D9", 0, 0, 0, QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(page.finishFirstQuery());
    EXPECT_EQ(page.grid()->model()->rowCount(), listed);
    EXPECT_TRUE(home.prompts().messages().isEmpty());

    // Without a first query the first activation queries itself.
    EXPECT_TRUE(page.finishFirstQuery());
    EXPECT_EQ(page.grid()->model()->rowCount(), listed + 1);
}
