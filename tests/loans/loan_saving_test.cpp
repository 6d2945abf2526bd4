/*
 * Checks that saving a new loan with its payout posting, and recording a repayment with its
 * posting, happen all-or-nothing. The fixture inserts a client and a bank account, turns both
 * ledger switches on and prepares a two-line contract and a journal answer. Each test installs
 * SQLite triggers that abort one chosen insert, then compares row counts across five tables. Each
 * trigger is dropped again so the next one can reuse the name and the final save runs unhindered.
 */
#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "ledger/ledger_records.h"
#include "loans/loan_operations.h"
#include "loans/loan_saving.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// A new effective loan of 3000 in two lines, with both ledger switches on and the
// journal dialog's answer at hand.
class LoanSaving : public ::testing::Test {
  protected:
    void SetUp() override {
        // Client 7 and account 3 match the journal's PartyID and BankID and the loan's ClientID.
        exec("Insert into TBuy (ID, Name) values (7, '王芳')");
        exec(
            "Insert into TBank (ID, BankName, BankNo, KHRName) values (3, '工行', '6222', '公司')");
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        journal.BillType = XJLoanPayout;
        journal.BankID = 3;
        journal.BankName = QStringLiteral("工行");
        journal.PartyID = 7;
        contract.loan.BillID = QStringLiteral("D001");
        contract.loan.ClientID = 7;
        contract.loan.Total = 3000;
        contract.loan.JDStart = QDate(2024, 1, 10);
        contract.loan.JDEnd = QDate(2024, 3, 10);
        // Due dates are 2024-02-10 and 2024-03-10, and the remaining principal drops from 3000 to
        // 1500. Each line pays 1500 plus 60 interest, 1560 in all, so the two lines cover the
        // 3000.
        for (int i = 0; i < 2; ++i) {
            LoanLine l;
            l.SortIdx = i + 1;
            l.YDDate = QDate(2024, 2 + i, 10);
            l.BJLift = 3000 - 1500 * i;
            l.PayBJ = 1500;
            l.PayLX = 60;
            l.PayTotal = 1560;
            contract.lines << l;
        }
    }
    // The switches are put back so that tests run after this fixture start with them off.
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
    }
    // ASSERT inside a void helper returns only from the helper; the calling test goes on after the
    // failure is recorded.
    static void exec(const char* sql) { ASSERT_TRUE(DM().ExecASQL(QString::fromUtf8(sql))) << sql; }
    static int count(const char* table) {
        return DM()
            .GetDataBySQL(QStringLiteral("Select Count(*) from ") + QLatin1String(table))
            .toInt();
    }
    // Compares all five counts at once: a complete save with payout gives 1,2,1,1,1, and an undone
    // one gives 0,0,0,0,0.
    static QString rowsOfAllTables() {
        QStringList counts;
        for (const char* t : {"TDKMain", "TDKYDDetail", "TBankDetail", "TBankTotal", "TXJDetail"})
            counts << QString::number(count(t));
        return counts.join(u',');
    }
    // A refusal would mean the save stopped before storing anything, so it is expected to be empty
    // here; each failure the tests provoke must come from the database.
    bool saveWithPayout(QString* error) {
        const LoanOutcome outcome = saveLoan(contract, journal);
        EXPECT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
        *error = outcome.error;
        return outcome.stored;
    }

    test::TempHome home;
    LoanContract contract;
    XJPostRecord journal;
};

}  // namespace

TEST_F(LoanSaving, AFailingStatementAnywhereLeavesNothingAndTheLoanNew) {
    // Each trigger makes one statement of the save fail: the second line, the
    // account movement, the journal line.
    const char* triggers[] = {
        "Create Trigger fail Before Insert On TDKYDDetail When (Select Count(*) from "
        "TDKYDDetail)>=1 Begin Select Raise(Abort, 'line refused'); End",
        "Create Trigger fail Before Insert On TBankDetail Begin Select Raise(Abort, 'movement "
        "refused'); End",
        "Create Trigger fail Before Insert On TXJDetail Begin Select Raise(Abort, 'journal "
        "refused'); End",
    };
    // The first trigger fires only once a line row exists, so the first line is written and the
    // second fails, showing that rows already inserted by the same save are taken back. After
    // every failure the in-memory IDs stay -1, so the retry still inserts a new loan.
    for (const char* trigger : triggers) {
        exec(trigger);
        QString error;
        EXPECT_FALSE(saveWithPayout(&error)) << trigger;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(rowsOfAllTables(), QStringLiteral("0,0,0,0,0")) << trigger;
        EXPECT_EQ(contract.loan.ID, -1);
        EXPECT_EQ(contract.lines[0].ID, -1);
        exec("Drop Trigger fail");
    }
    // With the triggers gone the same contract saves. The journal line points at the new loan, and
    // account 3, which had no balance row before, ends at -3000 after the 3000 payout.
    QString error;
    ASSERT_TRUE(saveWithPayout(&error)) << error.toStdString();
    EXPECT_EQ(rowsOfAllTables(), QStringLiteral("1,2,1,1,1"));
    EXPECT_GT(contract.loan.ID, 0);
    EXPECT_EQ(DM().GetDataBySQL("Select MainID from TXJDetail"), QString::number(contract.loan.ID));
    EXPECT_EQ(DM().GetDataBySQL("Select Total from TBankTotal where BankID=3").toDouble(), -3000);
}

TEST_F(LoanSaving, ARepaymentWhosePostingFailsIsNotStored) {
    // The loan is stored first without any posting, so only the repayment's own writes can be
    // undone; the trigger makes its journal insert fail.
    ASSERT_TRUE(storeLoan(contract, {}, nullptr));
    RepaymentEntry entry;
    entry.amount = 1560;
    entry.mode = RepayInFull;
    entry.date = QDateTime(QDate(2024, 2, 10), QTime(9, 0));
    journal.BillType = XJLoanRepayment;
    exec("Create Trigger fail Before Insert On TXJDetail Begin Select Raise(Abort, 'no'); End");
    EXPECT_FALSE(recordRepayment(contract, entry, journal).stored);
    EXPECT_EQ(DM().GetDataBySQL("Select GHStu from TDKYDDetail order by ID limit 1"), "0");
    EXPECT_EQ(rowsOfAllTables(), QStringLiteral("1,2,0,0,0"));
    exec("Drop Trigger fail");
    ASSERT_TRUE(recordRepayment(contract, entry, journal).stored);
    EXPECT_EQ(DM().GetDataBySQL("Select GHStu from TDKYDDetail order by ID limit 1"), "1");
    EXPECT_EQ(DM().GetDataBySQL("Select IncomeTotal from TBankDetail").toDouble(), 1560);
    EXPECT_EQ(DM().GetDataBySQL("Select SRTotal from TXJDetail where BillType=1").toDouble(), 1560);
}
