#include <gtest/gtest.h>

#include "financing/financing_operations.h"
#include "financing/financing_schedule.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "ledger/ledger_fixture.h"
#include "loans/bill_numbers.h"

using namespace kelvane;

namespace {

// A monthly contract of 100,000 at 1 % with the ledger switched on; the
// operator picked the cash account in the journal dialog.
class FinancingSave : public test::LedgerTest {
  protected:
    void SetUp() override {
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        bank = addBank(QStringLiteral("现金"), QStringLiteral("1"));
        lender = addLender(QStringLiteral("钱二"), QStringLiteral("工行"),
                           QStringLiteral("6222000099998888"), QStringLiteral("钱二"));
        c.main.BillID = QStringLiteral("R202401150001");
        c.main.ClientID = lender;
        c.main.RZStart = QDate(2024, 1, 15);
        c.main.RZEnd = QDate(2024, 5, 1);
        c.main.Total = 100000;
        c.main.LLRate = 1;
        LoanTerms t;
        t.JDStart = c.main.RZStart;
        t.JDEnd = c.main.RZEnd;
        t.Total = c.main.Total;
        t.LLRate = c.main.LLRate;
        QList<LoanLine> lines;
        ScheduleState s;
        ASSERT_EQ(generateSchedule(ScheduleMethod::PeriodicInterest, t, lines, s,
                                   acceptedDialogs(3), financingScheduleRules(0, true))
                      .result,
                  ScheduleOutcome::Done);
        takeScheduleLines(c.lines, lines);
        journal.BillType = 2;
        journal.BankID = bank;
        journal.BankName = QStringLiteral("现金");
        journal.PartyID = lender;
    }
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
        state().params.PreRec = 0;
    }
    QString value(const QString& sql, const SqlParams& params = {}) {
        return DM().GetDataBySQL(sql, params);
    }

    FinancingContract c;
    XJPostRecord journal;
    qint64 bank = 0;
    qint64 lender = 0;
};

}  // namespace

TEST_F(FinancingSave, ANewContractTakesItsFundsInOnceAndItsLinesTheLendersAccount) {
    const FinancingOutcome saved = saveFinancing(c, journal);
    ASSERT_TRUE(saved.stored) << saved.refusal.toStdString() << saved.error.toStdString();
    EXPECT_EQ(c.main.CheckStu, 1);
    EXPECT_EQ(c.main.RZEnd, c.lines.last().YDDate);  // the maturity follows the schedule
    EXPECT_EQ(value(QStringLiteral("Select RZEnd from TRZMain")), QStringLiteral("2024-04-14"));
    EXPECT_EQ(value(QStringLiteral("Select count(*) from TRZDetail where BankNo=?"),
                    {QStringLiteral("6222000099998888")}),
              QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("Select printf('%.2f',IncomeTotal) from TBankDetail")),
              QStringLiteral("100000.00"));
    EXPECT_EQ(value(QStringLiteral("Select count(*) from TXJDetail where BillType=2 and MainID=?"),
                    {c.main.ID}),
              QStringLiteral("1"));

    // Saving again changes the contract but posts nothing more.
    c.main.Desp = QStringLiteral("续存");
    ASSERT_TRUE(saveFinancing(c, journal).stored);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);
    EXPECT_EQ(count(QStringLiteral("TRZMain")), 1);
}

TEST_F(FinancingSave, APreRegisteredContractAsksForNoAccountAndPostsNothing) {
    state().params.PreRec = 1;
    EXPECT_FALSE(financingSaveReceivesFunds(c));
    ASSERT_TRUE(saveFinancing(c, XJPostRecord()).stored);
    EXPECT_EQ(c.main.CheckStu, 0);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
}

TEST_F(FinancingSave, ADemandContractWithoutLinesKeepsNoMaturity) {
    c.lines.clear();
    c.main.RZEnd = QDate();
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
        {"no number", [](FinancingContract& f) { f.main.BillID = QStringLiteral("  "); },
         "请输入单号！"},
        {"number of another contract", [](FinancingContract&) {},
         "您输入的单号已经被使用，请使用其他单号！"},
    };
    for (const auto& k : cases) {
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
    EXPECT_EQ(count(QStringLiteral("TRZMain")), 1);
    EXPECT_EQ(count(QStringLiteral("TRZDetail")), 3);
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 1);

    FinancingContract uncovered = c;
    uncovered.lines.last().PayBJ = 60000;
    EXPECT_EQ(checkFinancingSchedule(uncovered),
              QStringLiteral("还有剩余本金：40000.00 元未指定支付约定！"));
}

TEST_F(FinancingSave, NumbersAreProposedFromTheFinancingPattern) {
    const QDate day(2024, 3, 5);
    const QString pattern = QStringLiteral("RZYYYYMM[III]");
    EXPECT_EQ(nextBillNumber(pattern, day, NumberedTable::Financing),
              QStringLiteral("RZ202403001"));
    c.main.BillID = QStringLiteral("RZ202403007");
    ASSERT_TRUE(saveFinancing(c, journal).stored);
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
    EXPECT_EQ(balance(), QStringLiteral("100000.00"));  // the funds received
    journal.BillType = 3;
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

    ASSERT_TRUE(undoLastFinancingPayment(c, bank).stored);
    EXPECT_EQ(c.lines[0].GHStu, Unpaid);
    EXPECT_EQ(value(QStringLiteral("Select GHStu||'/'||GHTotal from TRZDetail where ID=?"),
                    {c.lines[0].ID}),
              QStringLiteral("0/0.0"));
    EXPECT_EQ(balance(), QStringLiteral("100000.00"));
}
