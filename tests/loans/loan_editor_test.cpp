/*
 * Drives the loan editor window TfrmDKEdit through its widgets, as a user would, and checks both
 * what the window shows and what reaches the TDKMain and TDKYDDetail tables. Each test gets a
 * fresh fixture with its own TempHome and the one borrower (ID 5) that SetUp inserts. storedLoan
 * writes a finished loan straight through LoanStore, while enterNewLoan fills in a new one through
 * the window. Dialogs the editor opens are answered by handlers registered with onModal before the
 * click that opens them. Yes/no and file prompts are answered ahead of time through
 * home.prompts(), whose recorded messages lastMessage reads back.
 */
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "loans/loan_editor.h"
#include "loans/loan_store.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

class LoanEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        // Borrower 5 is the only row the client picker in enterNewLoan can select, and its Tel is
        // what the save test expects the editor to copy into EditTel.
        exec(
            "Insert into TBuy (ID, Name, Code, ClientType, UserType, Tel) values "
            "(5, '王芳', 'WF', 1, 0, '0571-1')");
    }
    void TearDown() override {
        // The save test turns these three parameters on; resetting them after every test keeps
        // them from being left set for whichever test runs next.
        state().params.PreRec = 0;
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
    }
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed statement stops
    // here with the SQL in the message while the calling test carries on.
    static void exec(const char* sql) { ASSERT_TRUE(DM().ExecASQL(QString::fromUtf8(sql))) << sql; }
    static QString value(const char* sql) { return DM().GetDataBySQL(QString::fromUtf8(sql)); }
    // Returns the most recent prompt the editor showed, or an empty string when none was shown, so
    // a check compares against the message the last click produced.
    QString lastMessage() {
        const QStringList m = home.prompts().messages();
        return m.isEmpty() ? QString() : m.last();
    }
    // A stored loan of 1000 in one line in the given states.
    static qint64 storedLoan(const QString& billId, int lineState, int finStu = 0,
                             int wasteStu = 0) {
        // The loan is stored as effective (CheckStu 1) with a single line due on the loan end
        // date. Only a Repaid line gets GHTotal 1020, its full PayTotal of 1000 principal plus 20
        // interest, so any other lineState leaves nothing repaid.
        LoanContract c;
        c.loan.BillID = billId;
        c.loan.ClientID = 5;
        c.loan.Total = 1000;
        c.loan.JDStart = QDate(2024, 1, 10);
        c.loan.JDEnd = QDate(2024, 2, 10);
        c.loan.FinStu = finStu;
        c.loan.WasteStu = wasteStu;
        c.loan.CheckStu = 1;
        LoanLine l;
        l.SortIdx = 1;
        l.YDDate = c.loan.JDEnd;
        l.BJLift = 1000;
        l.PayBJ = 1000;
        l.PayLX = 20;
        l.PayTotal = 1020;
        l.GHStu = lineState;
        l.GHTotal = lineState == Repaid ? 1020 : 0;
        c.lines << l;
        // EXPECT_TRUE rather than ASSERT_TRUE because a fatal assertion cannot be used in a
        // function that returns a value; the ID returned is whatever c.loan holds after the save.
        EXPECT_TRUE(LoanStore(DM().db()).save(c));
        return c.loan.ID;
    }
    // A new loan for the borrower with a one-line schedule, not yet saved.
    static void enterNewLoan(TfrmDKEdit& editor, const QString& billId) {
        // loadLoan(-1) opens the window for a new loan. The onModal handler is registered before
        // SpeedButton1 is clicked because the borrower picker is modal: the click does not return
        // until the handler has chosen row 0, the SetUp borrower.
        ASSERT_TRUE(editor.loadLoan(-1));
        editor.show();
        onModal("TfrmCLientList", [](QDialog* picker) {
            child<QTableView>(picker, "DBGridClient")->selectRow(0);
            child<QPushButton>(picker, "cmdSelect")->click();
        });
        child<QToolButton>(&editor, "SpeedButton1")->click();
        child<QLineEdit>(&editor, "EditBillID")->setText(billId);
        child<QDateEdit>(&editor, "dtJDStart")->setDate(QDate(2024, 1, 10));
        child<QDateEdit>(&editor, "dtJDEnd")->setDate(QDate(2024, 4, 10));
        child<QLineEdit>(&editor, "EditTotal")->setText(QStringLiteral("3000"));
        child<QLineEdit>(&editor, "EditLLRate")->setText(QStringLiteral("2"));
        // Button6 turns 3000 at rate 2 from January 10 to April 10 into the one-line schedule. The
        // save test later expects a due total of 3180, which is 180 above the principal, the same
        // as 2% of 3000 for each of the three months.
        child<QPushButton>(&editor, "Button6")->click();
    }

    // A fresh home for each test, so recorded prompts and stored rows never carry over between
    // tests.
    test::TempHome home;
};

}  // namespace

TEST_F(LoanEditor, NewLoanWithoutLinesIsNotSavedButMayBeCancelled) {
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    editor.show();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("新增贷款信息"));
    EXPECT_EQ(child<QComboBox>(&editor, "cmbLLType")->currentText(), QStringLiteral("月"));
    EXPECT_EQ(child<QDateEdit>(&editor, "dtJDEnd")->date(), QDate::currentDate().addDays(30));
    // With no schedule lines, cmdEnsure refuses with the at-least-one-line message and leaves the
    // window open; only cmdCancel closes it.
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("请至少指定一条还贷约定！"));
    EXPECT_TRUE(editor.isVisible());
    child<QPushButton>(&editor, "cmdCancel")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.saved());
    // An empty TDKMain shows that the refused save wrote nothing.
    EXPECT_EQ(value("Select Count(*) from TDKMain"), "0");
}

TEST_F(LoanEditor, FieldChecksWhenLeavingAnInput) {
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    auto* total = child<QLineEdit>(&editor, "EditTotal");
    auto* rate = child<QLineEdit>(&editor, "EditLLRate");
    auto* overdue = child<QLineEdit>(&editor, "EditLLRateYQ");
    // "1..5" is not a number, so leaving the field resets it to 0 and shows the wrong-amount
    // message.
    total->setText(QStringLiteral("1..5"));
    Q_EMIT total->editingFinished();
    EXPECT_EQ(total->text(), "0");
    EXPECT_EQ(lastMessage(), QStringLiteral("请输入正确的贷款金额！"));
    // An overdue rate of 0 takes the rate.
    rate->setText(QStringLiteral("1.2"));
    Q_EMIT rate->editingFinished();
    EXPECT_EQ(overdue->text(), QStringLiteral("1.2"));
    // It cannot stay below the rate.
    overdue->setText(QStringLiteral("1.1"));
    Q_EMIT overdue->editingFinished();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("逾期利率必须大于等于原始利率！\n")));
    EXPECT_EQ(overdue->text(), QStringLiteral("1.2"));
    overdue->setText(QStringLiteral("1.5"));
    Q_EMIT overdue->editingFinished();
    EXPECT_EQ(overdue->text(), QStringLiteral("1.5"));
    // Custom days only with the custom unit; the month box sets the due date.
    auto* unit = child<QComboBox>(&editor, "cmbLLType");
    EXPECT_FALSE(child<QLineEdit>(&editor, "EditStepSays")->isEnabled());
    // Index 6 of cmbLLType is the unit that enables EditStepSays, as the next check shows; no
    // other index is exercised here.
    unit->setCurrentIndex(6);
    EXPECT_TRUE(child<QLineEdit>(&editor, "EditStepSays")->isEnabled());
    child<QDateEdit>(&editor, "dtJDStart")->setDate(QDate(2024, 1, 31));
    // With a start of January 31, 2024, item 0 is expected to give February 29, the end of that
    // leap-year February, rather than a date spilling into March.
    Q_EMIT child<QComboBox>(&editor, "cmbMonthSel")->activated(0);
    EXPECT_EQ(child<QDateEdit>(&editor, "dtJDEnd")->date(), QDate(2024, 2, 29));
}

TEST_F(LoanEditor, SaveChecksTheNumberAndPreRegistersWithoutPosting) {
    // D001 is stored first so that entering the same number in the window hits the
    // duplicate-number check.
    storedLoan(QStringLiteral("D001"), Unpaid);
    // With PreRec on, the new loan is saved pre-registered (CheckStu 0). The postings the other
    // two parameters enable must not happen yet, so TBankDetail and TXJDetail stay empty.
    state().params.PreRec = 1;
    state().params.UseXJBank = 1;
    state().params.UseXJMX = 1;
    TfrmDKEdit editor;
    enterNewLoan(editor, QStringLiteral("D001"));
    EXPECT_EQ(child<QLineEdit>(&editor, "EditTel")->text(), QStringLiteral("0571-1"));
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("您输入的单号已经被使用，请使用其他单号！"));
    // After the refusal the window keeps all input, so only the number needs changing before the
    // second save.
    child<QLineEdit>(&editor, "EditBillID")->setText(QStringLiteral("D002"));
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_TRUE(editor.saved());
    EXPECT_FALSE(editor.isVisible());
    // 3180.0 is the 3000 principal plus 180 of interest; SQLite's || renders the stored reals with
    // a ".0".
    EXPECT_EQ(value("Select CheckStu || '/' || Total || '/' || YingHTotal from TDKMain where "
                    "BillID='D002'"),
              QStringLiteral("0/3000.0/3180.0"));
    EXPECT_EQ(value("Select Count(*) from TBankDetail"), "0");
    EXPECT_EQ(value("Select Count(*) from TXJDetail"), "0");

    // Reopened: saving under its own number passes, and a new number moves the lines.
    TfrmDKEdit again;
    // The reopened window edits the saved row. Changing its number to D003 must also rewrite the
    // number on its lines.
    ASSERT_TRUE(again.loadLoan(editor.contract().loan.ID));
    again.show();
    EXPECT_EQ(again.windowTitle(), QStringLiteral("查看/修改贷款信息"));
    EXPECT_EQ(child<QLineEdit>(&again, "EditTotal")->text(), QStringLiteral("3000"));
    child<QLineEdit>(&again, "EditBillID")->setText(QStringLiteral("D003"));
    child<QPushButton>(&again, "cmdEnsure")->click();
    EXPECT_TRUE(again.saved());
    // D001 comes from the stored loan's line and D003 from the edited loan's line, so no line
    // keeps the old number D002.
    EXPECT_EQ(value("Select group_concat(BillID) from TDKYDDetail"), QStringLiteral("D001,D003"));
}

TEST_F(LoanEditor, AFailedSaveKeepsTheWindowAndStoresNothing) {
    TfrmDKEdit editor;
    enterNewLoan(editor, QStringLiteral("D010"));
    // The trigger aborts every insert into TDKYDDetail, so the lines cannot be written. The empty
    // TDKMain afterwards shows the header is not kept either when its lines fail.
    exec("Create Trigger fail Before Insert On TDKYDDetail Begin Select Raise(Abort, 'full'); End");
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("存储数据库发生错误！\n错误原因：")))
        << lastMessage().toStdString();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(value("Select Count(*) from TDKMain"), "0");
    exec("Drop Trigger fail");
    // With the trigger dropped, the same window saves on a second click. Count 1 with Max(ID) 1
    // shows the failed attempt left no extra header, and the one header owns the single line.
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(value("Select Count(*) || '/' || Max(ID) from TDKMain"), QStringLiteral("1/1"));
    EXPECT_EQ(value("Select Count(*) from TDKYDDetail where MainID=1"), "1");
}

TEST_F(LoanEditor, RepaidSettledAndVoidedLoansOpenRestricted) {
    // Each case gives a line state with the loan's FinStu and WasteStu, then what repay mode
    // shows: whether cmdEnsure is visible and whether the amount and start date are locked. A
    // partly repaid line locks the fields but still allows a save. A settled loan (FinStu 1) hides
    // the save. A voided loan (WasteStu 1) hides both save and cmdTQ but leaves the fields
    // enabled.
    const struct {
        int lineState;
        int finStu;
        int wasteStu;
        bool saveShown;
        bool fieldsFixed;
    } cases[] = {
        {Unpaid, 0, 0, true, false},
        {PartlyRepaid, 0, 0, true, true},
        {Repaid, 1, 0, false, true},
        {Unpaid, 0, 1, false, false},
    };
    // n numbers the cases, giving each stored loan a distinct number from S1 to S4 and labelling
    // any failure with its case.
    int n = 0;
    for (const auto& c : cases) {
        const qint64 id =
            storedLoan(QStringLiteral("S%1").arg(++n), c.lineState, c.finStu, c.wasteStu);
        TfrmDKEdit editor;
        ASSERT_TRUE(editor.loadLoan(id));
        // Entered before show; in every case repay mode disables SpeedButton1 and hides Panel4.
        editor.enterRepayMode();
        editor.show();
        EXPECT_EQ(child<QPushButton>(&editor, "cmdEnsure")->isVisible(), c.saveShown) << n;
        EXPECT_EQ(child<QPushButton>(&editor, "cmdTQ")->isVisible(), c.wasteStu == 0) << n;
        EXPECT_EQ(child<QLineEdit>(&editor, "EditTotal")->isEnabled(), !c.fieldsFixed) << n;
        EXPECT_EQ(child<QDateEdit>(&editor, "dtJDStart")->isEnabled(), !c.fieldsFixed) << n;
        EXPECT_FALSE(child<QToolButton>(&editor, "SpeedButton1")->isEnabled());
        EXPECT_FALSE(child<QWidget>(&editor, "Panel4")->isVisible());
    }
}

TEST_F(LoanEditor, SavingWhenEveryLineIsRepaidSettlesTheLoan) {
    const qint64 id = storedLoan(QStringLiteral("R1"), Repaid);
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(id));
    editor.show();
    EXPECT_EQ(child<QLineEdit>(&editor, "EditDGH")->text(), QStringLiteral("0.00"));
    // A repaid line is shaded, shows its state, and cannot be changed or deleted.
    ListGridModel* lines = child<ListGrid>(&editor, "DBGridEh1")->model();
    // Column 0 holds the period label and column 8 the line's state; a repaid row's BackgroundRole
    // is the pale red QColor(255, 230, 230).
    EXPECT_EQ(lines->text(0, 0), QStringLiteral("第1期"));
    EXPECT_EQ(lines->text(0, 8), QStringLiteral("已还"));
    EXPECT_EQ(lines->data(lines->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 230, 230));
    // Button4 changes and Button2 deletes the current line, as the line-button test shows; both
    // are off for a repaid line.
    EXPECT_FALSE(child<QPushButton>(&editor, "Button4")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&editor, "Button2")->isEnabled());
    // Saving with every line repaid first shows the notice that the loan becomes repaid and can no
    // longer be changed, hence messages().first(). The row then has FinStu 1 and YiHTotal 1020,
    // the line's GHTotal.
    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_EQ(
        home.prompts().messages().first(),
        QStringLiteral("所有归还约定均以完成，合同状态变为已归还。\n保存后，本合同将不能再修改！"));
    EXPECT_EQ(value("Select FinStu || '/' || YiHTotal from TDKMain where ID=1"),
              QStringLiteral("1/1020.0"));
}

TEST_F(LoanEditor, LineButtonsAddChangeAdjustAndDeleteTheLastLine) {
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    editor.show();
    // A ten-day term from January 10 to 20; adding the line later moves the end date.
    child<QDateEdit>(&editor, "dtJDStart")->setDate(QDate(2024, 1, 10));
    child<QDateEdit>(&editor, "dtJDEnd")->setDate(QDate(2024, 1, 20));
    child<QLineEdit>(&editor, "EditTotal")->setText(QStringLiteral("3000"));
    child<QLineEdit>(&editor, "EditLLRate")->setText(QStringLiteral("2"));
    // Read after each button below to see the editor's schedule as it changes.
    const QList<LoanLine>& lines = editor.contract().lines;

    // Added with the whole principal: a month from the loan date, 60 of interest.
    onModal("TfrmDKYDEdit", [](QDialog* dialog) {
        child<QToolButton>(dialog, "SpeedButton1")->click();
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    child<QPushButton>(&editor, "cmdAppend")->click();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].YDDate, QDate(2024, 2, 9));
    EXPECT_DOUBLE_EQ(lines[0].PayLX, 60);
    EXPECT_DOUBLE_EQ(lines[0].PayBJ, 3000);
    EXPECT_EQ(child<QDateEdit>(&editor, "dtJDEnd")->date(), QDate(2024, 2, 9));
    EXPECT_EQ(child<QLineEdit>(&editor, "EditYingHTotal")->text(), QStringLiteral("3060.00"));

    // Changed to interest only: the principal is left unscheduled, so cancel refuses.
    onModal("TfrmDKYDEdit", [](QDialog* dialog) {
        // SpeedButton2 makes the line interest only, so PayBJ drops to 0 and PayTotal to the 60 of
        // interest. With 3000 now unscheduled, cmdCancel keeps the window open and names the
        // remainder.
        child<QToolButton>(dialog, "SpeedButton2")->click();
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    child<QPushButton>(&editor, "Button4")->click();
    EXPECT_DOUBLE_EQ(lines[0].PayBJ, 0);
    EXPECT_DOUBLE_EQ(lines[0].PayTotal, 60);
    child<QPushButton>(&editor, "cmdCancel")->click();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(
        lastMessage().startsWith(QStringLiteral("还有剩余本金：3000.00 元未指定归还约定！")));

    // "调整应还利息" through the number prompt.
    onModal("TfrmInputAFloat", [](QDialog* dialog) {
        child<QLineEdit>(dialog, "EditFloat")->setText(QStringLiteral("45.50"));
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    // Action N1 opens TfrmInputAFloat, and the entered 45.50 replaces the line's interest.
    // EditYingHTotal becomes 45.50 because the only line now carries no principal.
    editor.findChild<QAction*>(QStringLiteral("N1"))->trigger();
    EXPECT_DOUBLE_EQ(lines[0].PayLX, 45.5);
    EXPECT_EQ(child<QLineEdit>(&editor, "EditYingHTotal")->text(), QStringLiteral("45.50"));

    // Deleted after the question; No keeps it.
    home.prompts().answerQuestion(false);
    // answerQuestion sets the answer for the next yes/no prompt: No keeps the line and Yes removes
    // it. A third click on an empty schedule gives the nothing-to-delete message instead of a
    // question.
    child<QPushButton>(&editor, "Button2")->click();
    EXPECT_EQ(lines.size(), 1);
    home.prompts().answerQuestion(true);
    child<QPushButton>(&editor, "Button2")->click();
    EXPECT_TRUE(lines.isEmpty());
    child<QPushButton>(&editor, "Button2")->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("没有可删除的还贷记录！"));
}

TEST_F(LoanEditor, PartEarlyRepaymentKeepsTheLoanOpenAndTheScheduleButtonsBack) {
    const qint64 id = storedLoan(QStringLiteral("E1"), Unpaid);
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(id));
    editor.enterRepayMode();
    editor.show();
    // Both answers are set before cmdTQ is clicked because the questions come during that click,
    // and they are taken in the order given.
    home.prompts().answerQuestion(true);  // unpaid lines go
    onModal("TfrmTQGHEdit", [](QDialog* dialog) {
        auto* principal = child<QLineEdit>(dialog, "EditGHBJ");
        principal->setText(QStringLiteral("400.00"));
        // setText does not emit editingFinished, so it is emitted by hand to make the dialog take
        // in the 400 of principal before cmdEnsure.
        Q_EMIT principal->editingFinished();
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    home.prompts().answerQuestion(true);  // the amount
    child<QPushButton>(&editor, "cmdTQ")->click();
    // The early repayment is written at once while the window stays open in normal editing, so the
    // rest of the schedule can still be entered.
    EXPECT_TRUE(editor.saved());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.repayMode());
    EXPECT_TRUE(child<QWidget>(&editor, "Panel4")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&editor, "cmdTQ")->isVisible());
    EXPECT_EQ(child<QPushButton>(&editor, "cmdEnsure")->text(), QStringLiteral("保存"));
    EXPECT_EQ(child<QComboBox>(&editor, "cmbFinStu")->currentText(), QStringLiteral("待还"));
    EXPECT_EQ(value("Select FinStu from TDKMain where BillID='E1'"), "0");
    // Only one line remains: the unpaid 1000 line is gone, replaced by a repaid (GHStu 1) line of
    // 400 marked as an early repayment.
    EXPECT_EQ(value("Select group_concat(GHStu || '/' || PayBJ || '/' || Desp) from TDKYDDetail"),
              QStringLiteral("1/400.0/;提前还贷"));
    // The rest must be scheduled before the window closes.
    child<QPushButton>(&editor, "cmdCancel")->click();
    // 600.00 is the 1000 principal minus the 400 repaid early; no line schedules it yet, so cancel
    // refuses.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("还有剩余本金：600.00 元")));
}
