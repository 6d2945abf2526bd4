/*
 * Tests the financing operations: saving with its checks and ledger postings, bill numbers,
 * payments and their undo, early settlement, and clearing open lines. Most tests use the
 * FinancingSave fixture, save its contract first, then read the tables back with SQL. Payments
 * record each step on the contract's lines in memory and move the cash account balance, so the
 * later asserts depend on the saves and payments that came before. The pure functions are tested
 * on contracts built in the test itself.
 */
#include <gtest/gtest.h>

#include "financing/financing_operations.h"
#include "financing/financing_schedule.h"
#include "financing_fixture.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "loans/bill_numbers.h"

using namespace kelvane;
using kelvane::test::FinancingSave;

TEST_F(FinancingSave, ANewContractTakesItsFundsInOnceAndItsLinesTheLendersAccount) {
    const FinancingOutcome saved = saveFinancing(c, journal);
    ASSERT_TRUE(saved.stored) << saved.refusal.toStdString() << saved.error.toStdString();
    EXPECT_EQ(c.main.CheckStu, 1);
    // The fixture asked for 2024-05-01, but three monthly periods from 2024-01-15 end on
    // 2024-04-14, and saving moves the maturity there.
    EXPECT_EQ(c.main.RZEnd, c.lines.last().YDDate);  // the maturity follows the schedule
    EXPECT_EQ(value(QStringLiteral("Select RZEnd from TRZMain")), QStringLiteral("2024-04-14"));
    EXPECT_EQ(value(QStringLiteral("Select count(*) from TRZDetail where BankNo=?"),
                    {QStringLiteral("6222000099998888")}),
              QStringLiteral("3"));
    // One bank line takes in the whole principal, with one journal line of type 2 tied to the
    // contract.
    EXPECT_EQ(value(QStringLiteral("Select printf('%.2f',IncomeTotal) from TBankDetail")),
              QStringLiteral("100000.00"));
    EXPECT_EQ(value(QStringLiteral("Select count(*) from TXJDetail where BillType=2 and MainID=?"),
                    {c.main.ID}),
              QStringLiteral("1"));

    // Saving again changes the contract but posts nothing more.
    c.main.Desp = QStringLiteral("续存");
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    // c.main.ID is now set, so the second save is an update, and the funds already received are
    // not posted again.
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);
    EXPECT_EQ(count(QStringLiteral("TRZMain")), 1);
}

TEST_F(FinancingSave, APreRegisteredContractAsksForNoAccountAndPostsNothing) {
    // Pre-registration means no funds are received at save, so CheckStu stays 0 and no bank line
    // is written.
    state().params.PreRec = 1;
    EXPECT_FALSE(financingSaveReceivesFunds(c));
    ASSERT_TRUE(saveFinancing(c, XJPostRecord()).stored);
    EXPECT_EQ(c.main.CheckStu, 0);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
}

TEST_F(FinancingSave, ADemandContractWithoutLinesKeepsNoMaturity) {
    c.lines.clear();
    c.main.RZEnd = QDate();
    // Without a maturity, an empty line list passes the schedule check.
    EXPECT_EQ(checkFinancingSchedule(c), QString());
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    EXPECT_TRUE(value(QStringLiteral("Select RZEnd from TRZMain")).isEmpty());
    EXPECT_EQ(c.main.FinStu, 0);
}

TEST_F(FinancingSave, RefusalsStoreNothing) {
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    const struct {
        const char* what;
        std::function<void(FinancingContract&)> change;
        const char* refusal;
    } cases[] = {
        {"no lines with a maturity", [](FinancingContract& f) { f.lines.clear(); },
         "请至少指定一条还贷约定！\r除非不指定到期日期（活期）！"},
        {"no lender", [](FinancingContract& f) { f.main.ClientID = 0; }, "请指定贷款顾客！"},
        {"no principal", [](FinancingContract& f) { f.main.Total = 0; }, "请输入融资金额！"},
        {"a negative principal", [](FinancingContract& f) { f.main.Total = -100; },
         "请输入融资金额！"},
        {"maturity before the financing date",
         [](FinancingContract& f) { f.main.RZEnd = f.main.RZStart.addDays(-1); },
         "到期日期必须大于等于融资日期！"},
        {"no number", [](FinancingContract& f) { f.main.BillID = QStringLiteral("  "); },
         "请输入单号！"},
        {"number of another contract", [](FinancingContract&) {},
         "您输入的单号已经被使用，请使用其他单号！"},
    };
    for (const auto& k : cases) {
        // Each copy is made to look like a new contract by clearing its IDs and loadedBillID. The
        // last case changes nothing, so its bill number matches the stored contract and must be
        // refused as a duplicate.
        FinancingContract other = c;
        other.main.ID = -1;
        other.loadedBillID.clear();
        for (FinancingLine& l : other.lines)
            l.ID = -1;
        k.change(other);
        const FinancingOutcome o = saveFinancing(other, journal);
        EXPECT_FALSE(o.stored) << k.what;
        EXPECT_EQ(o.refusal, QString::fromUtf8(k.refusal)) << k.what;
    }
    // None of the refused saves added a contract, a line or a bank posting.
    EXPECT_EQ(count(QStringLiteral("TRZMain")), 1);
    EXPECT_EQ(count(QStringLiteral("TRZDetail")), 3);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);

    FinancingContract uncovered = c;
    // The periodic-interest schedule puts the whole 100000 principal on the last line; covering
    // only 60000 leaves 40000 unassigned.
    uncovered.lines.last().PayBJ = 60000;
    EXPECT_EQ(checkFinancingSchedule(uncovered),
              QStringLiteral("还有剩余本金：40000.00 元未指定支付约定！"));
}

TEST_F(FinancingSave, NumbersAreProposedFromTheFinancingPattern) {
    const QDate day(2024, 3, 5);
    const QString pattern = QStringLiteral("RZYYYYMM[III]");
    // The pattern gives RZ, then year and month, then a three-digit counter, so the first number
    // in March 2024 ends in 001.
    EXPECT_EQ(nextBillNumber(pattern, day, NumberedTable::Financing),
              QStringLiteral("RZ202403001"));
    c.main.BillID = QStringLiteral("RZ202403007");
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    // The counter continues after the highest stored financing number, 007, so 008 comes next.
    EXPECT_EQ(nextBillNumber(pattern, day, NumberedTable::Financing),
              QStringLiteral("RZ202403008"));
    // Loan numbers are counted apart.
    EXPECT_EQ(nextBillNumber(pattern, day, NumberedTable::Loans), QStringLiteral("RZ202403001"));
}

TEST(FinancingPayment, PartsGoToInterestFirstAndTheRestSettlesTheLine) {
    const struct {
        const char* what;
        QList<double> payments;
        double ghTotal, ghLX, ghBJ;
        int ghStu;
    } cases[] = {
        {"200 then the outstanding 10100", {200, 10100}, 10300, 300, 10000, Repaid},
        {"200 then 150", {200, 150}, 350, 300, 50, PartlyRepaid},
        {"more than outstanding", {20000}, 10300, 300, 10000, Repaid},
        {"interest only in part", {120}, 120, 120, 0, PartlyRepaid},
    };
    // Each payment goes first to the interest still owed, then to principal. 200 then 150 gives
    // 300 interest and 50 principal, still partly repaid. 20000 is capped at the 10300 due. The
    // payment's note replaces the line's note, and its date becomes GHDate.
    for (const auto& c : cases) {
        FinancingLine l;
        l.PayBJ = 10000;
        l.PayLX = 300;
        l.PayTotal = 10300;
        l.Desp = QStringLiteral("旧备注");
        for (double amount : c.payments)
            applyFinancingPayment(l, {amount, QDate(2024, 3, 1), QStringLiteral("转账")});
        EXPECT_DOUBLE_EQ(l.GHTotal, c.ghTotal) << c.what;
        EXPECT_DOUBLE_EQ(l.GHLX, c.ghLX) << c.what;
        EXPECT_DOUBLE_EQ(l.GHBJ, c.ghBJ) << c.what;
        EXPECT_EQ(l.GHStu, c.ghStu) << c.what;
        EXPECT_EQ(l.Desp, QStringLiteral("转账")) << c.what;
        EXPECT_EQ(l.GHDate.date(), QDate(2024, 3, 1)) << c.what;
    }
}

TEST_F(FinancingSave, PaymentsPostWhatWasPaidAndUndoReversesIt) {
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    const auto balance = [this] {
        return value(QStringLiteral("Select printf('%.2f',Total) from TBankTotal where BankID=?"),
                     {bank});
    };
    // The receipt posted at save put the whole principal into the cash account.
    EXPECT_EQ(balance(), QStringLiteral("100000.00"));  // the funds received
    journal.BillType = 3;
    // 400 is less than the first line's total, so it stays partly repaid and the balance drops by
    // 400. The next 600 makes up that line's total.
    const FinancingOutcome part =
        recordFinancingPayment(c, {400, QDate(2024, 2, 14), QStringLiteral("首付利息")}, journal);
    ASSERT_TRUE(part.stored) << part.refusal.toStdString() << part.error.toStdString();
    EXPECT_EQ(c.lines[0].GHStu, PartlyRepaid);
    EXPECT_EQ(balance(), QStringLiteral("99600.00"));
    // The next payment settles the same, partly paid, line.
    ASSERT_TRUE(recordFinancingPayment(c, {600, QDate(2024, 2, 15), QString()}, journal).stored);
    EXPECT_EQ(c.lines[0].GHStu, Repaid);
    EXPECT_DOUBLE_EQ(c.lines[0].GHTotal, c.lines[0].PayTotal);
    EXPECT_EQ(balance(), QStringLiteral("99000.00"));

    // Undo clears the whole line, both parts, and returns the balance to 100000.
    ASSERT_TRUE(undoLastFinancingPayment(c, bank).stored);
    EXPECT_EQ(c.lines[0].GHStu, Unpaid);
    EXPECT_EQ(value(QStringLiteral("Select GHStu||'/'||GHTotal from TRZDetail where ID=?"),
                    {c.lines[0].ID}),
              QStringLiteral("0/0.0"));
    EXPECT_EQ(balance(), QStringLiteral("100000.00"));
}

TEST(FinancingEarlySettlement, InterestDueDeductsInterestPaidUpFront) {
    // Interest of three months paid on the financing date, principal at maturity.
    FinancingContract c;
    c.main.RZStart = QDate(2024, 1, 15);
    c.main.RZEnd = QDate(2024, 7, 15);
    c.main.Total = 100000;
    c.main.LLRate = 1;
    FinancingLine upFront;
    upFront.YDDate = c.main.RZStart;
    upFront.BJLift = 100000;
    upFront.PayLX = upFront.PayTotal = 3000;
    FinancingLine principal;
    principal.YDDate = c.main.RZEnd;
    principal.BJLift = principal.PayBJ = principal.PayTotal = 100000;
    c.lines = {upFront, principal};
    const struct {
        const char* what;
        int upFrontState;
        QDate today;
        double interest;
    } cases[] = {
        {"paid up front, 91 days later: three months less what was paid", Repaid,
         QDate(2024, 4, 15), 0},
        {"paid up front, 16 days later: days of a month less what was paid", Repaid,
         QDate(2024, 1, 31), 100000 * 0.01 / 30 * 16 - 3000},
        {"not paid: the whole interest since the financing date", Unpaid, QDate(2024, 4, 15), 3000},
    };
    // Paid interest up front is deducted from interest by days. At 91 days it is three months,
    // 3000 less 3000 paid, so 0. At 16 days it is 100000 × 1 % / 30 × 16 ≈ 533.33 less 3000, which
    // is negative. When unpaid, the whole 3000 is due.
    for (const auto& k : cases) {
        c.lines[0].GHStu = k.upFrontState;
        const EarlyRepaymentProposal p = proposeEarlySettlement(c, k.today, 0);
        EXPECT_DOUBLE_EQ(p.principal, 100000) << k.what;
        EXPECT_NEAR(p.interest, k.interest, 1e-9) << k.what;
        EXPECT_EQ(p.since, c.main.RZStart) << k.what;
    }
}

TEST_F(FinancingSave, EarlySettlementClosesOnlyWhenThePrincipalIsCovered) {
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    journal.BillType = 3;
    ASSERT_TRUE(recordFinancingPayment(c, {1000, QDate(2024, 2, 14), QString()}, journal).stored);
    const QDate today(2024, 3, 1);
    // The first line is settled by the 1000 payment dated 2024-02-14. From then to 2024-03-01 in
    // leap-year 2024 is 16 days, giving about 533.33 of interest.
    const EarlyRepaymentProposal p = proposeEarlySettlement(c, today, 0);
    ASSERT_DOUBLE_EQ(p.principal, 100000);
    ASSERT_NEAR(p.interest, 100000 * 0.01 / 30 * 16, 1e-9);  // 16 days since the paid line

    // Less than the interest due is refused and nothing moves.
    FinancingContract refused = c;
    // An interest of 500 is below the 533.33 due, so the copy is refused and no line is changed.
    const FinancingOutcome tooSmall =
        settleFinancingEarly(refused, p, {0, 500, today}, journal, nullptr);
    EXPECT_EQ(tooSmall.refusal, kEarlySettlementTooSmall);
    EXPECT_EQ(count(QStringLiteral("TRZDetail")), 3);

    // Part of the principal: the open lines go, one paid line comes, the rest waits.
    FinancingContract part = c;
    bool closed = true;
    // 40000 principal plus 533.33 interest removes the two open lines and adds one repaid line of
    // 40533.33. The contract stays open with the paid first line and the new one.
    ASSERT_TRUE(settleFinancingEarly(part, p, {40000, 533.33, today}, journal, &closed).stored);
    EXPECT_FALSE(closed);
    EXPECT_EQ(part.main.FinStu, 0);
    ASSERT_EQ(part.lines.size(), 2);
    const FinancingLine& early = part.lines.last();
    EXPECT_EQ(early.GHStu, Repaid);
    EXPECT_DOUBLE_EQ(early.BJLift, 100000);
    EXPECT_DOUBLE_EQ(early.GHTotal, 40533.33);
    EXPECT_EQ(early.Desp, QStringLiteral(";提前还贷"));
    EXPECT_EQ(early.BankNo, QStringLiteral("6222000099998888"));
    EXPECT_EQ(
        value(QStringLiteral("Select printf('%.2f',Total) from TBankTotal where BankID=?"), {bank}),
        QStringLiteral("58466.67"));  // 100000 in, 1000 and 40533.33 out
    // Its journal line belongs to the new line, so undoing it removes it.
    EXPECT_EQ(value(QStringLiteral("Select count(*) from TXJDetail where BillType=3 and MainID=?"),
                    {early.ID}),
              QStringLiteral("1"));

    // All of it: the contract is paid.
    FinancingContract all = c;
    // Paying the whole principal closes the contract, sets FinStu to 1, and leaves no broken
    // invariant.
    ASSERT_TRUE(settleFinancingEarly(all, p, {100000, 533.33, today}, journal, &closed).stored);
    EXPECT_TRUE(closed);
    EXPECT_EQ(all.main.FinStu, 1);
    EXPECT_TRUE(financingInvariantBreaks(all).isEmpty());
}

TEST_F(FinancingSave, EarlySettlementRefusesAPartlyPaidLineAndUndoReversesAPartExactly) {
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    journal.BillType = 3;
    ASSERT_TRUE(recordFinancingPayment(c, {250, QDate(2024, 2, 14), QString()}, journal).stored);
    const EarlyRepaymentProposal p = proposeEarlySettlement(c, QDate(2024, 3, 1), 0);
    // The first line is only partly paid with 250, so early settlement is refused before anything
    // is posted.
    EXPECT_EQ(settleFinancingEarly(c, p, {100000, 2000, QDate(2024, 3, 1)}, journal).refusal,
              kPartlyPaidBlocksEarly);

    // A partly paid line counts as paid here, so index 0 is returned; after undo no line is paid
    // and -1 is returned.
    EXPECT_EQ(lastPaidLine(c.lines), 0);
    ASSERT_TRUE(undoLastFinancingPayment(c, bank).stored);
    EXPECT_EQ(lastPaidLine(c.lines), -1);
    EXPECT_EQ(
        value(QStringLiteral("Select printf('%.2f',Total) from TBankTotal where BankID=?"), {bank}),
        QStringLiteral("100000.00"));
    EXPECT_EQ(count(QStringLiteral("TXJDetail where BillType=3")), 0);
}

TEST(FinancingLines, ClearingButTheFirstOpenLineKeepsPaidLinesAndThatOne) {
    QList<FinancingLine> lines;
    for (int state : {Repaid, Unpaid, PartlyRepaid, Unpaid, Repaid, Unpaid}) {
        FinancingLine l;
        l.SortIdx = int(lines.size()) + 1;
        l.GHStu = state;
        lines << l;
    }
    removeOpenLinesButFirst(lines);
    QList<int> kept;
    for (const FinancingLine& l : lines)
        kept << l.SortIdx;
    EXPECT_EQ(kept, (QList<int>{1, 2, 5}));
}
