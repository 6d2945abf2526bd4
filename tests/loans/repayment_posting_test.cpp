/*
 * Posts repayments through the loan operations with the cash ledger switched on, and checks that
 * schedule lines, journal entries and the bank balance move together. SetUp turns on UseXJBank and
 * UseXJMX in the shared process state, inserts a cash bank and a borrower, saves an
 * equal-principal schedule built from the example loan and fills the journal record the operations
 * post with. TearDown turns both flags off again, so later tests see the ledger off. One test
 * walks through a full repayment, a repayment in two parts, an undo and an early repayment.
 */
#include <gtest/gtest.h>

#include "example_loan.h"
#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "loans/early_repayment.h"
#include "loans/loan_operations.h"
#include "loans/loan_store.h"
#include "loans/loan_totals.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Reports a failed insert with the database's message but still returns lastInsertId, so the test
// keeps running.
qint64 insert(const QString& sql, const SqlParams& params) {
    EXPECT_TRUE(DM().db().exec(sql, params)) << DM().db().lastErrorMessage().toStdString();
    return DM().db().lastInsertId();
}

QString value(const QString& sql, const SqlParams& params = {}) {
    return DM().GetDataBySQL(sql, params);
}

}  // namespace

// The loan editor's repayment operations with the ledger switched on: each step's
// lines and postings land together.
class RepaymentPosting : public ::testing::Test {
  protected:
    void SetUp() override {
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        bank = insert(QStringLiteral("Insert into TBank (BankName,BankNo,KHRName) values (?,?,?)"),
                      {QStringLiteral("现金"), QStringLiteral("1"), QStringLiteral("公司")});
        borrower =
            insert(QStringLiteral("Insert into TBuy (Name) values (?)"), {QStringLiteral("张三")});
        const LoanTerms t = test::exampleLoan();
        c.loan.BillID = QStringLiteral("DK0001");
        c.loan.ClientID = borrower;
        c.loan.JDStart = t.JDStart;
        c.loan.JDEnd = t.JDEnd;
        c.loan.Total = t.Total;
        c.loan.LLRate = t.LLRate;
        c.loan.CheckStu = 1;
        ScheduleState s;
        // Built with acceptedDialogs(), so no window opens while generating.
        generateSchedule(ScheduleMethod::EqualPrincipal, t, c.lines, s, acceptedDialogs());
        // Loan totals are taken from the lines before saving, so the stored loan starts in step.
        applyTotals(c);
        ASSERT_TRUE(store.save(c));
        // What the journal dialog returns when the operator picks the account.
        journal.BillType = 1;
        journal.BankID = bank;
        journal.BankName = QStringLiteral("现金");
        journal.PartyID = borrower;
    }
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
    }

    void repay(const RepaymentEntry& entry) {
        const LoanOutcome outcome = recordRepayment(c, entry, journal);
        // Prints both the refusal and the error, since either can explain a failed store.
        ASSERT_TRUE(outcome.stored) << outcome.refusal.toStdString() << outcome.error.toStdString();
    }
    // Empty when the line has no journal entry.
    QString journalAmount(qint64 lineId) {
        // Journal rows for loan lines carry BillType 1 and the line's ID in MainID.
        return value(QStringLiteral("Select printf('%.2f',SRTotal) from TXJDetail where "
                                    "BillType=1 and MainID=?"),
                     {lineId});
    }
    double balance() {
        return value(QStringLiteral("Select Total from TBankTotal where BankID=?"), {bank})
            .toDouble();
    }

    test::TempHome home;
    LoanStore store{DM().db()};
    LoanContract c;
    XJPostRecord journal;
    qint64 bank = 0;
    qint64 borrower = 0;
};

TEST_F(RepaymentPosting, RepayInFullAndInPartsUndoThenRepayEarly) {
    // The first line is repaid in full with 1060; the second is paid in two parts, 500 + 540 =
    // 1040.
    repay({1060, RepayInFull, QDate(2024, 2, 9).startOfDay(), 0});
    repay({500, RepayInPart, QDate(2024, 3, 9).startOfDay(), 0});
    repay({540, RepayInFull, QDate(2024, 3, 12).startOfDay(), 0});
    const qint64 second = c.lines[1].ID;
    EXPECT_EQ(journalAmount(second), "540.00");  // one journal line per schedule line
    // The balance holds all three receipts: 1060 + 500 + 540 = 2100.
    EXPECT_DOUBLE_EQ(balance(), 2100);
    EXPECT_EQ(value(QStringLiteral(
                        "Select GHStu||'/'||printf('%.2f',GHTotal)||'/'||Desp from TDKYDDetail "
                        "where ID=?"),
                    {second}),
              QStringLiteral("1/1040.00/>24-03-09还500;>24-03-12还540;"));

    // Undo of the last repayment: the whole line's money goes back out.
    ASSERT_EQ(lastRepaidLine(c.lines), 1);
    // Undoing the second line removes its journal row and pays its whole 1040 back out as a
    // BillType 6 bank row, leaving 1060.
    ASSERT_TRUE(undoLastRepayment(c, bank).stored);
    EXPECT_EQ(journalAmount(second), QString());
    EXPECT_DOUBLE_EQ(balance(), 1060);
    EXPECT_EQ(
        value(QStringLiteral("Select printf('%.2f',OutTotal) from TBankDetail where BillType=6")),
        "1040.00");

    // Early repayment of the rest: the unpaid lines give way to one repaid line.
    ASSERT_EQ(checkEarlyRepayment(c.lines), QString());
    const LoanTerms terms = test::exampleLoan();
    const EarlyRepaymentProposal p = proposeEarlyRepayment(terms, c.lines, QDate(2024, 3, 1));
    // 2000 of principal plus 28 of interest: the loan is finished and keeps two lines, the repaid
    // first one and the new repaid one.
    ASSERT_TRUE(recordEarlyRepayment(c, p, {2000, 28, QDate(2024, 3, 1)}, journal).stored);
    ASSERT_EQ(c.loan.FinStu, 1);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) from TDKYDDetail where MainID=?"), {c.loan.ID}),
              "2");
    EXPECT_EQ(journalAmount(c.lines.last().ID), "2028.00");
    // Repaid so far: 1060 + 2028 = 3088, which also matches the bank balance.
    EXPECT_EQ(
        value(QStringLiteral("Select FinStu||'/'||printf('%.2f',YiHTotal) from TDKMain where ID=?"),
              {c.loan.ID}),
        "1/3088.00");
    EXPECT_DOUBLE_EQ(balance(), 3088);
    EXPECT_EQ(value(QStringLiteral("Select Desp from TBankDetail where IncomeTotal=2028")),
              QStringLiteral("提前还贷"));
}
