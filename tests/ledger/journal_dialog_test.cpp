// The journal dialog as the posting screens run it before a save.
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "ledger/bank_accounts.h"
#include "ledger/posting.h"
#include "ledger/posting_prompts.h"
#include "ledger_fixture.h"

namespace kelvane::test {
namespace {

using JournalDialogTest = LedgerTest;

// Tests how preparePosting asks for our account before a save, and what the prepared record then
// writes, for different events and settings of UseXJBank and UseXJMX. Depending on the event and
// those two settings, preparePosting opens the journal dialog (TfrmXJLS), only the account picker
// (TfrmJKBank), or nothing. It returns whether to proceed, the chosen account and a journal
// record. The tests pass that record to the post functions, which write a TXJDetail line when
// UseXJMX is on and movement and balance rows when UseXJBank is on. kAskBoth is the message
// expected when a repayment's dialog is cancelled with UseXJBank on.
const QString kAskBoth = QStringLiteral(
    "你在参数设置中启用了现金银行/或指定了现金明细自动记帐，这里需要指定款项收支银行！");

// With only the journal on, the dialog still wants our account, the journal line
// records it, and no account movement is written.
TEST_F(JournalDialogTest, JournalOnlyStillNeedsOurAccountAndWritesNoMovement) {
    // UseXJMX on and UseXJBank off: the journal line is written, but no account movement.
    state().params.UseXJBank = 0;
    state().params.UseXJMX = 1;
    const qint64 bank =
        addBank(QStringLiteral("工行"), QStringLiteral("6222"), QStringLiteral("公司"));
    const qint64 borrower = addBorrower(QStringLiteral("王小明"));
    // An earlier journal line for this borrower supplies the single row of counterpart history
    // that the dialog offers.
    insert(QStringLiteral("Insert into TXJDetail (BillType,MainID,ClientID,TgtBankName,TgtBankNo,"
                          "TgtBankKRH) values (1,99,?,'建行','9558','王小明')"),
           {borrower});

    whenModalShows(QStringLiteral("TfrmXJLS"), [&](QWidget* dialog) {
        // The label shows the party's role and name, and the 1234.567 requested is shown rounded
        // to 1234.57.
        EXPECT_EQ(child<QLabel>(dialog, "Label12")->text(), QStringLiteral("借款人：王小明"));
        EXPECT_EQ(child<QComboBox>(dialog, "cmbYWType")->currentText(), QStringLiteral("外放贷款"));
        EXPECT_EQ(child<QLineEdit>(dialog, "EditTotal")->text(), QStringLiteral("1234.57"));
        // Pressing cmdEnsure before our account is chosen keeps the dialog open and records the
        // message checked after the call.
        click(dialog, "cmdEnsure");
        EXPECT_TRUE(dialog->isVisible());
        // The counterpart's earlier account, taken from the drop-down.
        click(dialog, "SpeedButton2");
        auto* history = child<QTableWidget>(dialog, "gridTgtHistory");
        ASSERT_TRUE(history->isVisible());
        ASSERT_EQ(history->rowCount(), 1);
        // Clicking a cell of the history row picks it: the grid hides and the counterpart number
        // is filled in.
        QTest::mouseClick(history->viewport(), Qt::LeftButton, {},
                          history->visualRect(history->model()->index(0, 1)).center());
        EXPECT_FALSE(history->isVisible());
        EXPECT_EQ(child<QLineEdit>(dialog, "EditTgtBankNo")->text(), QStringLiteral("9558"));
        pickAccountWhenAsked(QStringLiteral("工行"));
        // The picker is armed before SpeedButton1 opens it, and the chosen account's holder fills
        // EditBankKRH.
        click(dialog, "SpeedButton1");
        EXPECT_EQ(child<QLineEdit>(dialog, "EditBankKRH")->text(), QStringLiteral("公司"));
        setText(dialog, "EditDesp", QStringLiteral("放款"));
        click(dialog, "cmdEnsure");
    });
    const PreparedPosting prepared =
        preparePosting(nullptr, {PostingEvent::LoanSavedEffective, borrower, -1, 1234.567});
    ASSERT_TRUE(prepared.proceed);
    // bankId is the account picked in the dialog, which is the only account stored.
    EXPECT_EQ(prepared.bankId, bank);
    EXPECT_EQ(home.prompts().messages(),
              QStringList{QStringLiteral("我方发生银行务必选择！\n如果无法选择数据，请先在[基本"
                                         "信息\\银行帐号]中录入银行帐号！")});

    {
        // The loan row and its payout are written inside one transaction, as a save would write
        // them, and committed together.
        Transaction tx(DM().db());
        const qint64 loan =
            insert(QStringLiteral("Insert into TDKMain (BillID) values ('D20240506')"), {});
        ASSERT_TRUE(postLoanPayout(
            prepared.journal, {loan, QStringLiteral("D20240506"), borrower, 1234.567, {}, {}}));
        ASSERT_TRUE(tx.commit());
    }
    const auto line = readJournalLine(
        XJLoanPayout, DM().GetDataBySQL(QStringLiteral("Select ID from TDKMain")).toLongLong());
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->BankID, bank);
    EXPECT_EQ(line->BankNo, QStringLiteral("6222"));
    EXPECT_EQ(line->TgtBankName, QStringLiteral("建行"));
    // The journal stores the amount rounded to 1234.57, matching what the dialog showed.
    EXPECT_EQ(line->ZCTotal, 1234.57);
    EXPECT_EQ(line->BillID, QStringLiteral("D20240506"));
    EXPECT_EQ(line->Desp, QStringLiteral("放款"));
    // With UseXJBank off, the posting leaves no movement line and no balance row.
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("TBankTotal")), 0);
}

// With both settings on, a lender that has no bank data and no history gives journal fields
// holding a single space instead of empty text. The payment of 300 is an outflow, so the cash
// account's balance is -300.
TEST_F(JournalDialogTest, LenderWithoutBankDataGetsBlankCounterpartFields) {
    state().params.UseXJBank = 1;
    state().params.UseXJMX = 1;
    const qint64 bank = addBank(QStringLiteral("现金"), QString(), QStringLiteral("出纳"));
    const qint64 lender = addLender(QStringLiteral("陈出借"));
    const qint64 financing =
        insert(QStringLiteral("Insert into TRZMain (BillID,ClientID) values ('R1',?)"), {lender});
    const qint64 line = insert(
        QStringLiteral("Insert into TRZDetail (MainID,BillID) values (?,'R1')"), {financing});
    whenModalShows(QStringLiteral("TfrmXJLS"), [](QWidget* dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "Label12")->text(), QStringLiteral("出借人：陈出借"));
        click(dialog, "SpeedButton2");  // no history: the lender's own (empty) account
        EXPECT_FALSE(child<QWidget>(dialog, "gridTgtHistory")->isVisible());
        pickAccountWhenAsked(QStringLiteral("现金"));
        click(dialog, "SpeedButton1");
        click(dialog, "cmdEnsure");
    });
    const PreparedPosting prepared =
        preparePosting(nullptr, {PostingEvent::FinancingPaid, lender, line, 300});
    ASSERT_TRUE(prepared.proceed);
    ASSERT_TRUE(postFinancingPayment(
        prepared.journal, {financing, QStringLiteral("R1"), lender, 0, {}, {}}, line, 300));
    // For a financing payment, readJournalLine is keyed by the detail line's ID, not by the
    // document's ID.
    const auto x = readJournalLine(XJFinancingPayment, line);
    ASSERT_TRUE(x.has_value());
    for (const QString& blank : {x->TgtBankName, x->TgtBankNo, x->TgtBankKRH, x->BankNo, x->Desp})
        EXPECT_EQ(blank, QStringLiteral(" "));
    // A lender fills the provider name, so the client name is left as a single space.
    EXPECT_EQ(x->ProvName, QStringLiteral("陈出借"));
    EXPECT_EQ(x->ClientName, QStringLiteral(" "));
    EXPECT_EQ(readBankTotal(bank)->Total, -300);
}

// What the operator is told when no account is given, and when nothing is asked.
TEST_F(JournalDialogTest, NoAccountGivenAbandonsWithTheEventsMessage) {
    addBank(QStringLiteral("工行"));
    const struct {
        PostingEvent event;
        int useXJBank, useXJMX;
        const char* window;  // nullptr: nothing is asked
        bool effective;
        QString message;
    } cases[] = {
        {PostingEvent::LoanRepaid, 1, 0, "TfrmXJLS", true, kAskBoth},
        {PostingEvent::FinancingSavedEffective, 0, 1, "TfrmXJLS", true,
         QStringLiteral("你启用了现金银行，这里需要指定款项收入银行！")},
        {PostingEvent::LoanRepaymentUndone, 1, 0, "TfrmJKBank", true,
         QStringLiteral("你启用了现金银行，这里需要指定撤消收入对应款项支出银行！")},
        {PostingEvent::FinancingMadeEffective, 1, 1, "TfrmJKBank", true,
         QStringLiteral("你启用了现金银行，这里需要指定拆借款项收入银行！")},
        {PostingEvent::FinancingWasted, 1, 0, "TfrmJKBank", true,
         QStringLiteral("你启用了现金银行，这里需要指定放贷款项反向支出收入银行！")},
        {PostingEvent::LoanRepaid, 0, 0, nullptr, true, {}},
        {PostingEvent::LoanRepaymentUndone, 0, 1, nullptr, true, {}},
        {PostingEvent::LoanWasted, 1, 0, nullptr, false, {}},
        {PostingEvent::AccountAdjusted, 1, 1, nullptr, true, {}},
    };
    // Per case: an event whose settings call for the dialog or the picker is cancelled and must
    // stop with the case's message. For an event that asks nothing, proceed stays true and no
    // message is recorded. Examples of the second kind are both settings off, a repayment undo
    // with only UseXJMX on, a LoanWasted that was not effective, and an adjustment.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.event));
        state().params.UseXJBank = c.useXJBank;
        state().params.UseXJMX = c.useXJMX;
        // Prompts are cleared each time round so every case checks only its own message.
        home.prompts().clear();
        if (c.window) {
            // The dialog closes through cmdCancel and the picker through cmdExit, so the callback
            // chooses the button by window name.
            const bool dialog = QLatin1String(c.window) == QLatin1String("TfrmXJLS");
            whenModalShows(QLatin1String(c.window),
                           [dialog](QWidget* w) { click(w, dialog ? "cmdCancel" : "cmdExit"); });
        }
        // effective is set after the brace initialiser because it is not among the four leading
        // fields.
        PostingRequest request{c.event, 1, 1, 100};
        request.effective = c.effective;
        const PreparedPosting prepared = preparePosting(nullptr, request);
        EXPECT_EQ(prepared.proceed, c.window == nullptr);
        EXPECT_EQ(home.prompts().messages(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

}  // namespace
}  // namespace kelvane::test
