/*
 * Drives the financing contract editor the way an operator would: it fills its named child
 * widgets, answers prompts and modal dialogs ahead of time, then saves and checks the database.
 * Modal handlers are registered by dialog class name before the call that opens them, and prompt
 * answers are queued before the step that asks. Saved contracts are read back through SQL and by
 * reloading a second editor. A payment test seeds a contract through saveFinancing and confirms a
 * partial payment in payment mode.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "financing/financing_editor.h"
#include "financing/financing_operations.h"
#include "frame/data_module.h"
#include "grid/list_grid.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

// A new contract entered as an operator would: lender picked, 10 (ten-thousands)
// at 1.5 % a month for three months of interest, saved, and opened again.
TEST(FinancingEditor, ANewContractIsEnteredScheduledSavedAndReopened) {
    // Prompts raised by the editor are recorded by home.prompts(), and the tests read them back as
    // the refusal texts.
    TempHome home;
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
        "Insert into TProvider (TypeCode, ClientName, ClientCode, Bank, BankNo) values "
        "('0001', '钱二', 'QE', '工行', '6222000011112222')")));
    TfrmRZEdit editor;
    // Loading id -1 opens a new contract, and the editor proposes a bill number starting with R.
    ASSERT_TRUE(editor.load(-1));
    EXPECT_TRUE(child<QLineEdit>(&editor, "EditBillID")->text().startsWith(QLatin1Char('R')));

    // The picker handler must be registered before pickLender() opens the modal dialog; clicking
    // cmdSelect takes the only provider inserted above.
    onModal(QStringLiteral("TfrmProvider"),
            [](QDialog* picker) { child<QPushButton>(picker, "cmdSelect")->click(); });
    editor.pickLender();
    EXPECT_EQ(child<QLineEdit>(&editor, "EditCLientName")->text(), QStringLiteral("钱二"));
    EXPECT_EQ(child<QLineEdit>(&editor, "EditZJCode")->text(), QStringLiteral("6222000011112222"));

    // The amount is typed in ten-thousands: 10 shows as 100000.00 in the payable total and is
    // stored as 100000.0.
    child<QLineEdit>(&editor, "EditTotal")->setText(QStringLiteral("10"));
    child<QLineEdit>(&editor, "EditLLRate")->setText(QStringLiteral("1.5"));
    child<QDateEdit>(&editor, "dtJDStart")->setDate(QDate(2024, 1, 15));
    child<QDateEdit>(&editor, "dtJDEnd")->setDate(QDate(2024, 4, 15));
    home.prompts().answerQuestion(true);  // clear the unpaid lines (there are none)
    // Three months from 2024-01-15 to 2024-04-15 make the schedule dialog propose 3 periods, which
    // are accepted as they stand.
    onModal(QStringLiteral("TfrmDKSet"), [](QDialog* dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "cmbFQCount")->currentText(), QStringLiteral("3"));
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    editor.runMethod(ScheduleMethod::PeriodicInterest);
    ASSERT_EQ(editor.lines()->model()->rowCount(), 3);
    EXPECT_EQ(child<QLineEdit>(&editor, "EditYingHTotal")->text(), QStringLiteral("100000.00"));

    editor.ensure();
    EXPECT_EQ(editor.result(), QDialog::Accepted)
        << home.prompts().messages().join(u'|').toStdString();
    const qint64 id = editor.contract().main.ID;
    ASSERT_GT(id, 0);
    // The stored maturity is 2024-04-14, not the typed 2024-04-15, because it is taken from the
    // schedule's last line. CheckStu 1 marks the contract as stored with its funds received.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select Total||'/'||CheckStu||'/'||RZEnd from "
                                               "TRZMain where ID=?"),
                                {id}),
              QStringLiteral("100000.0/1/2024-04-14"));
    // Every schedule line takes the lender's bank number picked above.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZDetail where MainID=? "
                                               "and BankNo='6222000011112222'"),
                                {id}),
              QStringLiteral("3"));

    TfrmRZEdit again;
    ASSERT_TRUE(again.load(id));
    EXPECT_EQ(again.windowTitle(), QStringLiteral("查看/修改拆借融资信息"));
    // Reopened, the amount shows in ten-thousands again with two decimals.
    EXPECT_EQ(child<QLineEdit>(&again, "EditTotal")->text(), QStringLiteral("10.00"));
    EXPECT_EQ(again.lines()->model()->rowCount(), 3);
}

TEST(FinancingEditor, SavingWithoutALenderOrScheduleIsRefused) {
    TempHome home;
    TfrmRZEdit editor;
    ASSERT_TRUE(editor.load(-1));
    // Checks run schedule first, then amount, then lender; each ensure() stops at the first
    // failure, so each field is fixed in that order to reach the next message.
    editor.ensure();  // a maturity and no lines
    EXPECT_EQ(home.prompts().messages().last(),
              QStringLiteral("请至少指定一条支付约定！\r除非不指定到期日期（活期）！"));
    // Clearing the maturity makes the contract a demand one, which needs no payment lines.
    child<QCheckBox>(&editor, "chkJDEnd")->setChecked(false);
    editor.ensure();
    EXPECT_EQ(home.prompts().messages().last(), QStringLiteral("请输入融资金额！"));
    child<QLineEdit>(&editor, "EditTotal")->setText(QStringLiteral("20"));
    editor.ensure();
    EXPECT_EQ(home.prompts().messages().last(), QStringLiteral("请指定贷款顾客！"));
    // No refusal stores a row.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZMain")),
              QStringLiteral("0"));
}

TEST(FinancingEditor, PaymentModeConfirmsThePaymentOfTheNextOpenLine) {
    TempHome home;
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
        "Insert into TProvider (ID, TypeCode, ClientName) values (1, '0001', '钱二')")));
    FinancingContract c;
    c.main.BillID = QStringLiteral("R1");
    c.main.ClientID = 1;
    c.main.RZStart = QDate(2024, 1, 15);
    c.main.RZEnd = QDate(2024, 2, 14);
    c.main.Total = 10000;
    FinancingLine line;
    line.SortIdx = 1;
    line.YDDate = c.main.RZEnd;
    line.BJLift = 10000;
    line.PayBJ = 10000;
    line.PayLX = 300;
    line.PayTotal = 10300;
    c.lines << line;
    // The contract is written directly with an empty journal record, giving one open line of 10000
    // principal and 300 interest.
    ASSERT_TRUE(saveFinancing(c, XJPostRecord()).stored);

    TfrmRZEdit editor;
    ASSERT_TRUE(editor.load(c.main.ID));
    editor.enterPaymentMode();
    EXPECT_EQ(child<QPushButton>(&editor, "cmdEnsure")->text(), QStringLiteral("支付确认(&E)"));
    // The queued yes answers the question about a partial payment, which is asked after the amount
    // is entered.
    home.prompts().answerQuestion(true);  // a partial payment
    onModal(QStringLiteral("TfrmRZZFEn"), [](QDialog* dialog) {
        auto* total = child<QLineEdit>(dialog, "EditTotal");
        EXPECT_EQ(total->text(), QStringLiteral("10300.00"));
        total->setText(QStringLiteral("200"));
        child<QPushButton>(dialog, "cmdEnsure")->click();
    });
    editor.ensure();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The 200 paid goes to interest first, so it is both the paid total and the paid interest.
    // Status 2 is what the database holds for this partly paid line.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select GHStu||'/'||GHTotal||'/'||GHLX from "
                                               "TRZDetail")),
              QStringLiteral("2/200.0/200.0"));
}
