/*
 * Walks one loan through the register page and its modal windows: entry with every schedule
 * method, saving, a full repayment, a repayment in two parts, undoing the last one, and early
 * settlement. After each step the test compares the register's current row with three text
 * summaries built in SQL: the schedule lines, the bank movements and the cash journal. Every
 * dialog is handled by a whenModalShows callback registered before the click that opens it, and
 * yes/no questions are answered ahead with home.prompts().answerQuestion. SetUp switches on the
 * cash and bank and journal parameters, both in the process state and in TPara, and TearDown
 * switches the process flags off again.
 */
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "ledger/ledger_fixture.h"
#include "workbench/loan_register_page.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

// A new user's first loan, from entry to early settlement, through the windows.
class LoanJourney : public LedgerTest {
  protected:
    void SetUp() override {
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        state().params.PreRec = 0;
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Update TPara set UseXJBank=1, UseXJMX=1")));
        // 工行 is the account answerJournal picks. The borrower's bank 建行 is what the editor shows
        // once she is picked.
        addBank(QStringLiteral("工行"));
        borrower =
            addBorrower(QStringLiteral("王芳"), QStringLiteral("建行"), QStringLiteral("6217"));
        // A borrower as the borrower editor stores one, so the picker lists it.
        ASSERT_TRUE(DM().ExecASQL(
            QStringLiteral("Update TBuy set ClientType=1, UserType=0, Code='WF' where ID=?"),
            {borrower}));
        page.presetFilters(QDate::currentDate());
        page.runQuery();
    }
    // Puts the two process flags SetUp raised back to 0, so they do not stay raised for what runs
    // after this fixture.
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
    }

    // Answers the journal dialog with our account "工行".
    static void answerJournal() {
        // Only registers the callback, which fires on the next TfrmXJLS dialog. Call it before the
        // click that opens the journal dialog.
        whenModalShows(QStringLiteral("TfrmXJLS"), [](QWidget* dialog) {
            pickAccountWhenAsked(QStringLiteral("工行"));
            click(dialog, "SpeedButton1");
            click(dialog, "cmdEnsure");
        });
    }
    // Runs steps on the loan editor once the register's button opened it.
    void inEditor(const char* registerButton, std::function<void(QWidget*)> steps) {
        // ran turns true only when the editor opened, so a button that opens nothing fails the
        // expectation instead of passing silently.
        bool ran = false;
        whenModalShows(QStringLiteral("TfrmDKEdit"), [&](QWidget* editor) {
            ran = true;
            steps(editor);
        });
        click(&page, registerButton);
        EXPECT_TRUE(ran);
    }
    // Lines as "GHStu/GHTotal" in order.
    static QString lineStates() {
        // One "GHStu/GHTotal" pair per line in ID order, joined by spaces, e.g. 1/1060.00 0/0.00
        // 0/0.00 after the first repayment.
        return DM().GetDataBySQL(
            QStringLiteral("Select group_concat(GHStu || '/' || printf('%.2f', GHTotal), ' ') from "
                           "(Select GHStu, GHTotal from TDKYDDetail order by ID)"));
    }
    static QString movements() {
        // Each bank movement as BillType:CustType:in:out:running total, in ID order. The loan's
        // payout reads 1:1:0.00:3000.00:-3000.00.
        return DM().GetDataBySQL(QStringLiteral(
            "Select group_concat(BillType || ':' || CustType || ':' || printf('%.2f', "
            "IncomeTotal) || ':' || printf('%.2f', OutTotal) || ':' || printf('%.2f', Total), ' ') "
            "from (Select * from TBankDetail order by ID)"));
    }
    static QString journal() {
        // Ordered by BillType then MainID, so the payout line (type 0) comes before the repayment
        // lines (type 1), which follow schedule line order.
        return DM().GetDataBySQL(QStringLiteral(
            "Select group_concat(BillType || ':' || BillID || ':' || printf('%.2f', SRTotal) || "
            "':' || printf('%.2f', ZCTotal), ' ') from (Select * from TXJDetail order by "
            "BillType, MainID)"));
    }
    // Row 0 of the model is the only loan the register lists.
    QVariant registerValue(const char* field) {
        return page.grid()->model()->value(0, QLatin1String(field));
    }
    // Gives the line's ID as text, used to find the journal lines whose MainID is that line.
    static QString lineId(int sortIdx) {
        return DM().GetDataBySQL(QStringLiteral("Select ID from TDKYDDetail where SortIdx=?"),
                                 {sortIdx});
    }
    static double payTotal(int sortIdx) {
        return DM()
            .GetDataBySQL(QStringLiteral("Select PayTotal from TDKYDDetail where SortIdx=?"),
                          {sortIdx})
            .toDouble();
    }
    // Pays the line the editor settles next; a partial payment when amount is given.
    void repayNextLine(const QString& amount = QString()) {
        inEditor("cmdRepay", [&](QWidget* editor) {
            // Opened from cmdRepay, the editor is in repayment mode: its confirm button reads
            // 回款确认(&E) and Panel4 is hidden.
            EXPECT_EQ(child<QPushButton>(editor, "cmdEnsure")->text(),
                      QStringLiteral("回款确认(&E)"));
            EXPECT_FALSE(child<QWidget>(editor, "Panel4")->isVisible());
            whenModalShows(QStringLiteral("TfrmDKGHEn"), [amount](QWidget* dialog) {
                if (!amount.isEmpty()) {
                    auto* paid = child<QLineEdit>(dialog, "EditTotal");
                    paid->setText(amount);
                    // setText does not emit textEdited, so the signal is emitted by hand for the
                    // dialog to take the amount as typed.
                    Q_EMIT paid->textEdited(amount);
                }
                click(dialog, "cmdEnsure");
            });
            answerJournal();
            // Queued for the question the editor asks on confirming the repayment.
            home.prompts().answerQuestion(true);
            click(editor, "cmdEnsure");
            EXPECT_FALSE(editor->isVisible());
        });
    }

    qint64 borrower = 0;
    LoanRegisterPage page;
};

}  // namespace

TEST_F(LoanJourney, EnterScheduleSaveRepayUndoAndSettleEarly) {
    const QDate today = QDate::currentDate();
    const QDate start = today.addMonths(-2);
    // Today's date as yyyyMMdd between D and 0001, the number of the first loan of the day.
    const QString expectedBill =
        QStringLiteral("D") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");

    // Enter the loan, try each schedule, keep equal principal in arrears, save.
    inEditor("cmdAdd", [&](QWidget* editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增贷款信息"));
        EXPECT_EQ(child<QLineEdit>(editor, "EditBillID")->text(), expectedBill);
        whenModalShows(QStringLiteral("TfrmCLientList"), [](QWidget* picker) {
            auto* list = child<QTableView>(picker, "DBGridClient");
            ASSERT_EQ(list->model()->rowCount(), 1);
            list->selectRow(0);
            click(picker, "cmdSelect");
            if (picker->isVisible())
                picker->close();
        });
        click(editor, "SpeedButton1");
        EXPECT_EQ(child<QLineEdit>(editor, "EditCLientName")->text(), QStringLiteral("王芳"));
        EXPECT_EQ(child<QLineEdit>(editor, "EditBank")->text(), QStringLiteral("建行"));
        child<QDateEdit>(editor, "dtJDStart")->setDate(start);
        child<QDateEdit>(editor, "dtJDEnd")->setDate(start.addMonths(3));
        setText(editor, "EditTotal", QStringLiteral("3000"));
        setText(editor, "EditLLRate", QStringLiteral("2"));
        auto* grid = child<QTableView>(editor, "DBGridEh1View");
        // Each entry is a schedule button, whether it opens the TfrmDKSet settings dialog, and the
        // number of lines it must produce over the three months. The last, Button1, gives the
        // equal-principal schedule that is kept.
        const struct {
            const char* button;
            bool dialog;
            int lines;
        } methods[] = {{"Button6", false, 1}, {"Button13", false, 2}, {"Button7", true, 4},
                       {"Button5", true, 3},  {"Button11", true, 3},  {"Button12", true, 4},
                       {"Button1", true, 3}};
        for (const auto& m : methods) {
            if (m.dialog) {
                // Before each dialog method the editor asks about clearing the unpaid lines it
                // already generated, so a yes is queued.
                home.prompts().answerQuestion(true);  // clear the unpaid lines
                whenModalShows(QStringLiteral("TfrmDKSet"), [](QWidget* dialog) {
                    // Three monthly periods (equal instalments propose 12).
                    child<QComboBox>(dialog, "cmbFQCount")->setCurrentIndex(2);
                    click(dialog, "cmdEnsure");
                });
            }
            click(editor, m.button);
            EXPECT_EQ(grid->model()->rowCount(), m.lines)
                << m.button << home.prompts().messages().join(u'|').toStdString();
        }
        // 3000 in three monthly lines: interest 60, 40 and 20.
        EXPECT_EQ(child<QLineEdit>(editor, "EditYingHTotal")->text(), QStringLiteral("3120.00"));
        answerJournal();
        click(editor, "cmdEnsure");
        EXPECT_FALSE(editor->isVisible());
    });
    ASSERT_EQ(page.grid()->model()->sourceRowCount(), 1);
    EXPECT_EQ(registerValue("BillID").toString(), expectedBill);
    EXPECT_EQ(registerValue("CheckStu").toInt(), 1);
    EXPECT_DOUBLE_EQ(registerValue("YingHTotal").toDouble(), 3120);
    EXPECT_EQ(lineStates(), QStringLiteral("0/0.00 0/0.00 0/0.00"));
    // Saving pays the 3000 out of the account, leaving a balance of -3000, and writes one journal
    // payment line.
    EXPECT_EQ(movements(), QStringLiteral("1:1:0.00:3000.00:-3000.00"));
    EXPECT_EQ(journal(), QStringLiteral("0:") + expectedBill + QStringLiteral(":0.00:3000.00"));

    // The first line in full.
    repayNextLine();
    // The first line's 1060 is 1000 principal and 60 interest. The balance moves from -3000 to
    // -1940, and DHBJ, the principal still owed, drops to 2000.
    EXPECT_EQ(lineStates(), QStringLiteral("1/1060.00 0/0.00 0/0.00"));
    EXPECT_EQ(movements(), QStringLiteral("1:1:0.00:3000.00:-3000.00 2:0:1060.00:0.00:-1940.00"));
    EXPECT_EQ(journal(), QStringLiteral("0:%1:0.00:3000.00 1:%1:1060.00:0.00").arg(expectedBill));
    EXPECT_DOUBLE_EQ(registerValue("YiHTotal").toDouble(), 1060);
    EXPECT_DOUBLE_EQ(registerValue("DHBJ").toDouble(), 2000);

    // The second line in two parts: 500, then the rest.
    const double second = payTotal(2);
    ASSERT_DOUBLE_EQ(second, 1040);
    repayNextLine(QStringLiteral("500.00"));
    EXPECT_EQ(lineStates(), QStringLiteral("1/1060.00 2/500.00 0/0.00"));
    // The partial 500 settles the line's 40 interest first and puts the remaining 460 on
    // principal; the line is marked GHStu 2.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select GHLX || '/' || GHBJ from TDKYDDetail "
                                               "where SortIdx=2")),
              QStringLiteral("40.0/460.0"));
    EXPECT_DOUBLE_EQ(registerValue("YiHTotal").toDouble(), 1560);
    repayNextLine();
    EXPECT_EQ(lineStates(), QStringLiteral("1/1060.00 1/1040.00 0/0.00"));
    EXPECT_EQ(movements(), QStringLiteral("1:1:0.00:3000.00:-3000.00 2:0:1060.00:0.00:-1940.00 "
                                          "2:0:500.00:0.00:-1440.00 2:0:540.00:0.00:-900.00"));
    // One journal line per schedule line, holding its latest payment.
    EXPECT_EQ(
        journal(),
        QStringLiteral("0:%1:0.00:3000.00 1:%1:1060.00:0.00 1:%1:540.00:0.00").arg(expectedBill));

    // Undo the last repayment: all that came in on line 2 goes back out.
    inEditor("cmdRepay", [&](QWidget* editor) {
        home.prompts().answerQuestion(true);
        pickAccountWhenAsked(QStringLiteral("工行"));
        // Action N4 undoes the last repayment after a yes and an account choice. The editor then
        // offers 保存(&S) and shows the loan as 待还 again.
        editor->findChild<QAction*>(QStringLiteral("N4"))->trigger();
        EXPECT_EQ(child<QPushButton>(editor, "cmdEnsure")->text(), QStringLiteral("保存(&S)"));
        EXPECT_EQ(child<QComboBox>(editor, "cmbFinStu")->currentText(), QStringLiteral("待还"));
        click(editor, "cmdCancel");
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(lineStates(), QStringLiteral("1/1060.00 0/0.00 0/0.00"));
    EXPECT_TRUE(movements().endsWith(QStringLiteral(" 6:1:0.00:1040.00:-1940.00")))
        << movements().toStdString();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select Count(*) from TXJDetail where MainID=?"),
                                {lineId(2)}),
              QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(registerValue("YiHTotal").toDouble(), 1060);

    // Settle the rest early: the whole 2000 of principal and the interest offered.
    double interest = 0;
    inEditor("cmdRepay", [&](QWidget* editor) {
        home.prompts().answerQuestion(true);  // unpaid lines go
        // The dialog offers the interest itself; the test only reads it. It then sets the
        // principal to 2000 and emits editingFinished, which setText does not emit.
        whenModalShows(QStringLiteral("TfrmTQGHEdit"), [&](QWidget* dialog) {
            interest = child<QLineEdit>(dialog, "EditGHLX")->text().toDouble();
            auto* principal = child<QLineEdit>(dialog, "EditGHBJ");
            principal->setText(QStringLiteral("2000.00"));
            Q_EMIT principal->editingFinished();
            click(dialog, "cmdEnsure");
        });
        home.prompts().answerQuestion(true);  // the amount
        answerJournal();
        click(editor, "cmdTQ");
        EXPECT_FALSE(child<QPushButton>(editor, "cmdTQ")->isVisible());
        EXPECT_EQ(child<QPushButton>(editor, "cmdEnsure")->text(), QStringLiteral("保存"));
        EXPECT_EQ(child<QComboBox>(editor, "cmbFinStu")->currentText(), QStringLiteral("已还"));
        click(editor, "cmdCancel");
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_GT(interest, 0);
    const QString early = QStringLiteral("%1").arg(2000 + interest, 0, 'f', 2);
    EXPECT_EQ(lineStates(), QStringLiteral("1/1060.00 1/") + early);
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select Desp from TDKYDDetail where SortIdx=2")),
              QStringLiteral(";提前还贷"));
    // The balance is -1940 + 2000 + interest, since the undo left it at -1940.
    const QString balance = QStringLiteral("%1").arg(-1940 + 2000 + interest, 0, 'f', 2);
    EXPECT_TRUE(movements().endsWith(QStringLiteral(" 2:0:%1:0.00:%2").arg(early, balance)))
        << movements().toStdString();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select SRTotal from TXJDetail where MainID=?"),
                                {lineId(2)})
                  .toDouble(),
              2000 + interest);
    // Settled loans leave the default "待归还" list; all states show it "已还".
    EXPECT_EQ(page.grid()->model()->sourceRowCount(), 0);
    // Index 2 of cmbJFStu lists loans in every state. FinStu 1 shows in column 16 as 已还, and
    // YiHTotal adds the early payment to the first line's 1060.
    child<QComboBox>(&page, "cmbJFStu")->setCurrentIndex(2);
    page.runQuery();
    ASSERT_EQ(page.grid()->model()->sourceRowCount(), 1);
    EXPECT_EQ(registerValue("FinStu").toInt(), 1);
    EXPECT_EQ(page.grid()->model()->text(0, 16), QStringLiteral("已还"));
    EXPECT_DOUBLE_EQ(registerValue("YiHTotal").toDouble(), 1060 + 2000 + interest);
}
