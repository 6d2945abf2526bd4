// Adjustment numbers, amounts and saving, and an adjustment entered by hand.
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "ledger/adjustment_editor.h"
#include "ledger/adjustments.h"
#include "ledger/bank_accounts.h"
#include "ledger/bank_list.h"
#include "ledger_fixture.h"

namespace kelvane::test {
namespace {

using AdjustmentTest = LedgerTest;

// Tests adjustment numbering, the parsing of typed amounts, saving with its posting, and a full
// hand entry through the account window and the adjustment editor. adjustmentOf builds a TBankTZ
// with a fixed time, an account and a total. saveAdjustment fills in the ID, and the tests then
// read back the stored adjustment, the account balance and the last movement line. A number is T,
// the date as yyyyMMdd, and a four-digit counter that continues from the highest number stored for
// that day. The hand-entry test first creates an account through ShowBankList and then enters an
// adjustment through EditABankTZ, collecting every refusal message in the order it appears.
TBankTZ adjustmentOf(qint64 bank, const QString& billId, double total) {
    TBankTZ a;
    a.BillID = billId;
    a.OcrTime = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
    a.BankID = bank;
    a.Total = total;
    return a;
}

// With nothing stored the first number of the day ends in 0001, and ok reports that the lookup
// ran. After 0001 is saved the next is 0002. After a hand-picked 0041 it is 0042 even though only
// two rows exist, so the counter follows the highest stored number, not a row count. Another date
// starts again at 0001.
TEST_F(AdjustmentTest, NumbersCountUpWithinADayAndRestartTheNext) {
    const QDate day(2024, 5, 6);
    bool ok = false;
    EXPECT_EQ(nextAdjustmentNumber(day, &ok), QStringLiteral("T202405060001"));
    EXPECT_TRUE(ok);
    const qint64 bank = addBank(QStringLiteral("工行"));
    // The ok pointer is optional; without it a failed lookup is not reported to the caller.
    TBankTZ a = adjustmentOf(bank, nextAdjustmentNumber(day), 10);
    ASSERT_TRUE(saveAdjustment(a));
    EXPECT_EQ(nextAdjustmentNumber(day), QStringLiteral("T202405060002"));
    TBankTZ b = adjustmentOf(bank, QStringLiteral("T202405060041"), 10);
    ASSERT_TRUE(saveAdjustment(b));
    EXPECT_EQ(nextAdjustmentNumber(day), QStringLiteral("T202405060042"));
    EXPECT_EQ(nextAdjustmentNumber(day.addDays(1)), QStringLiteral("T202405070001"));
}

// Amount parsing needs no database, so this is a plain TEST without the fixture.
TEST(AdjustmentAmount, ReadsTypedTextAsAMaskedNumber) {
    const struct {
        const char* text;
        AmountReading reading;
        // A lone minus sign or two decimal points is NotANumber. Empty text, a lone point and any
        // spelling of zero read as Zero. Surrounding spaces are trimmed, and a trailing point is
        // accepted.
        double value;
    } cases[] = {
        {"-", AmountReading::NotANumber, 0},   {"1.2.3", AmountReading::NotANumber, 0},
        {"0", AmountReading::Zero, 0},         {"0.00", AmountReading::Zero, 0},
        {"", AmountReading::Zero, 0},          {".", AmountReading::Zero, 0},
        {"-150.5", AmountReading::Ok, -150.5}, {" 3.5 ", AmountReading::Ok, 3.5},
        {"12.", AmountReading::Ok, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // value is reset for each case so a value left from an earlier case cannot make a check
        // pass. It is compared only when the reading is Ok.
        double value = 0;
        EXPECT_EQ(readAdjustmentAmount(QString::fromUtf8(c.text), &value), c.reading);
        if (c.reading == AmountReading::Ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// From a 1000 opening, an adjustment of -150.5 leaves 849.5. The stored TZType 1 marks a decrease.
// The movement line records the amount as an income of -150.5 with CustType 0, not as an outflow
// of 150.5.
TEST_F(AdjustmentTest, NegativeAdjustmentIsADecreaseAndLowersTheBalance) {
    const qint64 bank = addBank(QStringLiteral("工行"));
    TBankTZ opening = adjustmentOf(bank, QStringLiteral("T202405060001"), 1000);
    ASSERT_TRUE(saveAdjustment(opening));
    TBankTZ a = adjustmentOf(bank, QStringLiteral("T202405060002"), -150.5);
    a.Desp = QStringLiteral("短款");
    a.YWJB = QStringLiteral("王五");
    ASSERT_TRUE(saveAdjustment(a));
    TBankTZ stored;
    bool found = false;
    ASSERT_TRUE(readAdjustment(a.ID, stored, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(stored.TZType, 1);
    EXPECT_EQ(stored.CheckStu, 1);
    EXPECT_EQ(stored.Total, -150.5);
    // The time saved to the minute must come back unchanged, and BankName is filled from the
    // account when the adjustment is read.
    EXPECT_EQ(stored.OcrTime, a.OcrTime);
    EXPECT_EQ(stored.BankName, QStringLiteral("工行"));
    EXPECT_EQ(readBankTotal(bank)->Total, 849.5);
    const TBankDetail last = readBankDetails(bank).last();
    EXPECT_EQ(last.IncomeTotal, -150.5);
    EXPECT_EQ(last.CustType, 0);
    EXPECT_EQ(last.BillID, QStringLiteral("T202405060002"));
    EXPECT_EQ(last.Desp, QStringLiteral("短款"));
    EXPECT_EQ(last.YWJB, QStringLiteral("王五"));
}

// A trigger aborts every TBankDetail insert, so the posting fails. saveAdjustment must then return
// false and leave neither the adjustment row nor a balance row behind.
TEST_F(AdjustmentTest, RefusedPostingKeepsNoAdjustment) {
    const qint64 bank = addBank(QStringLiteral("工行"));
    ASSERT_TRUE(
        DM().db().exec(QStringLiteral("Create Trigger refuse Before Insert On TBankDetail "
                                      "Begin Select Raise(Abort, 'x'); End")));
    TBankTZ a = adjustmentOf(bank, QStringLiteral("T1"), 50);
    EXPECT_FALSE(saveAdjustment(a));
    EXPECT_EQ(count(QStringLiteral("TBankTZ")), 0);
    EXPECT_FALSE(readBankTotal(bank).has_value());
}

// A new user sets up an account in the account window, then adjusts its balance,
// making the usual slips on the way.
TEST_F(AdjustmentTest, AdjustmentEnteredByHandShowsInTheBalance) {
    // The account window's callback arms the editor's callback and then clicks cmdAdd, because the
    // editor opens only on that click.
    whenModalShows(QStringLiteral("TfrmJKBank"), [this](QWidget* list) {
        whenModalShows(QStringLiteral("TfrmJKBankEdit"), [this](QWidget* editor) {
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增银行档案"));
            // The first cmdEnsure with every field empty gives the name message. After name and
            // number are typed, the missing holder gives the second message. The third press
            // saves, so exactly two messages are expected.
            click(editor, "cmdEnsure");
            setText(editor, "EditBankName", QStringLiteral("工商银行"));
            setText(editor, "EditBankNo", QStringLiteral("6222 0001"));
            click(editor, "cmdEnsure");
            setText(editor, "EditKHRName", QStringLiteral("公司"));
            click(editor, "cmdEnsure");
            EXPECT_EQ(home.prompts().messages(), (QStringList{QStringLiteral("银行名称必须输入！"),
                                                              QStringLiteral("开户人必须输入！")}));
        });
        click(list, "cmdAdd");
        // One row shows that the editor saved the account and that the window's list was
        // refreshed.
        EXPECT_EQ(child<QAbstractItemView>(list, "DBGridEh1")->model()->rowCount(), 1);
        click(list, "cmdExit");
    });
    // ShowBankList opens the account window modally, and the callback closes it with cmdExit.
    ShowBankList(nullptr);
    // The prompts are cleared so the adjustment checks below see only the editor's messages.
    home.prompts().clear();

    whenModalShows(QStringLiteral("TfrmBankTZEdit"), [this](QWidget* editor) {
        // No adjustment is stored yet, so the editor proposes today's first number.
        EXPECT_EQ(child<QLineEdit>(editor, "EditBillID")->text(),
                  u'T' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                      QStringLiteral("0001"));
        auto* amount = child<QLineEdit>(editor, "EditTotal");
        // keyClicks goes through the field's input rules like typing, while setText would bypass
        // them.
        QTest::keyClicks(amount, QStringLiteral("-"));
        // With no account chosen this first save records the first of the three expected messages.
        click(editor, "cmdSave");  // no account yet
        pickAccountWhenAsked(QStringLiteral("工商银行"));
        // The picker opens from SpeedButton1, and the chosen account's number and holder are
        // copied into the editor.
        click(editor, "SpeedButton1");
        EXPECT_EQ(child<QLineEdit>(editor, "EditBankNo")->text(), QStringLiteral("6222 0001"));
        EXPECT_EQ(child<QLineEdit>(editor, "EditKHRName")->text(), QStringLiteral("公司"));
        // A lone minus reads as NotANumber and gives the second message.
        click(editor, "cmdSave");  // "-" is no number
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("abc0.00"));  // letters are not accepted
        // The letters are dropped as typed, leaving 0.00, which reads as Zero and gives the third
        // message.
        EXPECT_EQ(amount->text(), QStringLiteral("0.00"));
        click(editor, "cmdSave");
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("2500.5"));
        setText(editor, "EditDesp", QStringLiteral("期初余额"));
        child<QComboBox>(editor, "cmbYWJB")->setCurrentText(QStringLiteral("王五"));
        // A valid amount saves and closes the editor, which is why EditABankTZ returns true.
        click(editor, "cmdSave");
    });
    EXPECT_TRUE(EditABankTZ(nullptr, -1));
    EXPECT_EQ(home.prompts().messages(), (QStringList{QStringLiteral("银行名称必须选择！"),
                                                      QStringLiteral("调帐金额必须正确输入！"),
                                                      QStringLiteral("调帐金额必须输入！")}));
    // Only one account and one adjustment exist, so each single-row query finds them.
    const qint64 bank = DM().GetDataBySQL(QStringLiteral("Select ID from TBank")).toLongLong();
    ASSERT_TRUE(readBankTotal(bank).has_value());
    EXPECT_EQ(readBankTotal(bank)->Total, 2500.5);
    const qint64 savedId = DM().GetDataBySQL(QStringLiteral("Select ID from TBankTZ")).toLongLong();

    // A saved adjustment opens for viewing only.
    whenModalShows(QStringLiteral("TfrmBankTZEdit"), [](QWidget* editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改银行调帐"));
        EXPECT_EQ(child<QLineEdit>(editor, "EditTotal")->text(), QStringLiteral("2500.50"));
        EXPECT_EQ(child<QLineEdit>(editor, "EditBankName")->text(), QStringLiteral("工商银行"));
        EXPECT_FALSE(child<QPushButton>(editor, "cmdSave")->isVisible());
        click(editor, "cmdCancel");
    });
    EXPECT_FALSE(EditABankTZ(nullptr, savedId));
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);
}

}  // namespace
}  // namespace kelvane::test
