/*
 * Covers FinancingStore saving and loading contracts with their lines and attachments, and its
 * all-or-nothing save. It also checks unique lender names, the messages of
 * financingInvariantBreaks, the merge of regenerated schedule lines back into contract lines, and
 * that every demo contract keeps the invariants. sampleContract builds one consistent contract,
 * 200000 at 1.2 % a month over three lines with the first repaid, which each test alters in one
 * way. Tests reach a per-test database set up by TempHome through DM().
 */
#include <gtest/gtest.h>

#include <limits>

#include "financing/financing_records.h"
#include "financing/financing_store.h"
#include "frame/data_module.h"
#include "loans/demo_business.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// PayTotal is principal plus interest. A Repaid line also records exactly those sums as paid, so
// it meets the paid-line invariant.
FinancingLine line(int idx, const QDate& date, double bjLift, double payBJ, double payLX,
                   int ghStu = Unpaid) {
    FinancingLine l;
    l.SortIdx = idx;
    l.YDDate = date;
    l.GHDate = date.startOfDay();
    l.BJLift = bjLift;
    l.PayBJ = payBJ;
    l.PayLX = payLX;
    l.PayTotal = payBJ + payLX;
    l.GHStu = ghStu;
    if (ghStu == Repaid) {
        l.GHTotal = l.PayTotal;
        l.GHBJ = payBJ;
        l.GHLX = payLX;
    }
    return l;
}

// 200,000 from a lender for three months, interest monthly, the first month paid.
FinancingContract sampleContract() {
    FinancingContract c;
    c.main.BillID = QStringLiteral("R202401150001");
    c.main.ClientID = 3;
    c.main.OcrDate = QDateTime(QDate(2024, 1, 15), QTime(9, 0));
    c.main.RZStart = QDate(2024, 1, 15);
    c.main.RZEnd = QDate(2024, 4, 15);
    c.main.Total = 200000;
    c.main.LLRate = 1.2;
    c.main.CheckStu = 1;
    // Each line's interest is 200000 × 1.2 % = 2400; only the last line repays the principal.
    c.lines << line(1, QDate(2024, 2, 14), 200000, 0, 2400, Repaid)
            << line(2, QDate(2024, 3, 14), 200000, 0, 2400)
            << line(3, QDate(2024, 4, 14), 200000, 200000, 2400);
    // Only the first line gets a remittance bank and account, which the load and merge tests look
    // for.
    c.lines[0].Bank = QStringLiteral("工行");
    c.lines[0].BankNo = QStringLiteral("6222000011112222");
    return c;
}

// Counts lines across every contract in the table, including those of other contracts saved in the
// same test.
int storedLines() {
    return DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZDetail")).toInt();
}

}  // namespace

TEST(FinancingStore, StoresAContractWithItsLinesAndReadsItBack) {
    test::TempHome home;
    FinancingStore store(DM().db());
    FinancingContract c = sampleContract();
    c.main.RZEnd = QDate();  // no maturity
    for (const char* name : {"身份证", "合同扫描"})
        c.attachments << LoanAttachment{-1, QString(), QString::fromUtf8(name),
                                        QStringLiteral("jpg"), QStringLiteral("a.jpg")};
    QString error;
    ASSERT_TRUE(store.save(c, &error)) << error.toStdString();
    // save writes the new row's ID back into c.main.ID.
    ASSERT_GT(c.main.ID, 0);
    const std::optional<FinancingContract> back = store.load(c.main.ID);
    ASSERT_TRUE(back);
    // An empty maturity is stored and read back as an invalid date.
    EXPECT_FALSE(back->main.RZEnd.isValid());
    // An empty Desp comes back as a single blank.
    EXPECT_EQ(back->main.Desp, QStringLiteral(" "));
    EXPECT_EQ(back->main.OcrDate, c.main.OcrDate);
    ASSERT_EQ(back->lines.size(), 3);
    EXPECT_EQ(back->lines[0].BankNo, QStringLiteral("6222000011112222"));
    // Loaded lines carry the contract's ID and number.
    EXPECT_EQ(back->lines[2].MainID, c.main.ID);
    EXPECT_EQ(back->lines[2].BillID, c.main.BillID);
    ASSERT_EQ(back->attachments.size(), 2);
    EXPECT_EQ(back->attachments[1].FJName, QStringLiteral("合同扫描"));

    // Renumbered with a line and an attachment dropped: the rest follow the
    // number, the dropped ones go.
    FinancingContract changed = *back;
    // The copy keeps the loaded IDs and is saved under a new number.
    changed.main.BillID = QStringLiteral("R202401150009");
    changed.lines.removeLast();
    changed.attachments.removeFirst();
    ASSERT_TRUE(store.save(changed, &error)) << error.toStdString();
    // Only the two remaining lines stay in the table, both under the new number.
    EXPECT_EQ(storedLines(), 2);
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZDetail where BillID=?"),
                                {changed.main.BillID}),
              QStringLiteral("2"));
    // group_concat over the whole attachment table shows exactly one attachment left, under the
    // new number.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select group_concat(BillID||':'||FJName) from "
                                               "TDKFJ")),
              QStringLiteral("R202401150009:合同扫描"));
}

TEST(FinancingStore, AFailedSaveStoresNothing) {
    test::TempHome home;
    FinancingStore store(DM().db());
    FinancingContract first = sampleContract();
    ASSERT_TRUE(store.save(first));

    // The number of another contract.
    FinancingContract twin = sampleContract();
    QString error;
    // A second contract with an existing BillID is refused with kFinancingNumberTaken, and its ID
    // stays -1 as before saving.
    EXPECT_FALSE(store.save(twin, &error));
    EXPECT_EQ(error, kFinancingNumberTaken);
    EXPECT_EQ(twin.main.ID, -1);

    // A line the store refuses after the contract row went in.
    FinancingContract broken = sampleContract();
    broken.main.BillID = QStringLiteral("R202401150002");
    broken.lines[2].PayLX = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(store.save(broken, &error));
    // After this refusal the tables hold only the first contract, one main row with its three
    // lines, and broken keeps ID -1.
    EXPECT_EQ(broken.main.ID, -1);
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TRZMain")),
              QStringLiteral("1"));
    EXPECT_EQ(storedLines(), 3);
}

TEST(FinancingStore, LenderNamesAreUnique) {
    test::TempHome home;
    FinancingStore store(DM().db());
    Lender a;
    a.ClientName = QStringLiteral("张三");
    ASSERT_TRUE(store.saveLender(a));
    // A lender saved without HYCode reads it back as a single blank.
    EXPECT_EQ(store.loadLender(a.ID)->HYCode, QStringLiteral(" "));
    Lender b;
    b.ClientName = QStringLiteral("张三");
    QString error;
    // The same name on a new lender is refused with kLenderNameTaken.
    EXPECT_FALSE(store.saveLender(b, &error));
    EXPECT_EQ(error, kLenderNameTaken);
    a.Tele = QStringLiteral("0571-1234567");
    EXPECT_TRUE(store.saveLender(a));  // its own name is no clash
}

TEST(FinancingRecords, InvariantsNameWhatAContractBreaks) {
    struct Case {
        const char* what;
        std::function<void(FinancingContract&)> change;
        const char* broken;  // empty: holds
    };
    // Each case makes one change and names the single message it should produce.
    const Case cases[] = {
        {"as made", [](FinancingContract&) {}, ""},
        {"first line off the total", [](FinancingContract& c) { c.main.Total = 150000; },
         "第1期融资本金不等于融资金额"},
        {"chain broken",
         [](FinancingContract& c) {
             // Lowering both the balance and its repayment keeps the principal covered, so only
             // the chain break is reported.
             c.lines[2].BJLift = 190000;
             c.lines[2].PayBJ = 190000;
         },
         "第3期融资本金与上期不衔接"},
        {"principal not covered", [](FinancingContract& c) { c.lines[2].PayBJ = 100000; },
         "还款约定没有覆盖全部融资本金"},
        {"demand contract need not cover",
         [](FinancingContract& c) {
             // Without a maturity, a contract that repays no principal still reports nothing.
             c.main.RZEnd = QDate();
             c.lines[2].PayBJ = 0;
         },
         ""},
        {"paid line short", [](FinancingContract& c) { c.lines[0].GHTotal = 100; },
         "第1期已还但支付金额不符"},
        {"unpaid line with money", [](FinancingContract& c) { c.lines[1].GHTotal = 100; },
         "第2期未还但有支付金额"},
        {"marked paid while open", [](FinancingContract& c) { c.main.FinStu = 1; },
         "支付状态与约定不符"},
    };
    for (const Case& c : cases) {
        FinancingContract contract = sampleContract();
        c.change(contract);
        const QStringList breaks = financingInvariantBreaks(contract);
        // Comparing whole lists also fails a case whose change breaks more than the named
        // invariant.
        if (*c.broken)
            EXPECT_EQ(breaks, QStringList{QString::fromUtf8(c.broken)}) << c.what;
        else
            EXPECT_TRUE(breaks.isEmpty()) << c.what << ": " << breaks.join(u',').toStdString();
    }
}

TEST(FinancingRecords, ScheduleLinesKeepTheRemittanceAccountsOfLinesThatStay) {
    FinancingContract c = sampleContract();
    c.lines[0].ID = 11;
    c.lines[1].ID = 12;
    c.lines[2].ID = 13;
    // scheduleLinesOf converts the lines to LoanLine. takeScheduleLines copies the edited lines
    // back: a line that stays keeps its account, while a new line gets ID -1 and no account.
    QList<LoanLine> scheduled = scheduleLinesOf(c.lines);
    scheduled.removeLast();
    LoanLine added;
    added.YDDate = QDate(2024, 5, 1);
    added.BJLift = 200000;
    added.PayBJ = 200000;
    scheduled << added;
    takeScheduleLines(c.lines, scheduled);
    ASSERT_EQ(c.lines.size(), 3);
    EXPECT_EQ(c.lines[0].BankNo, QStringLiteral("6222000011112222"));
    EXPECT_EQ(c.lines[2].ID, -1);
    EXPECT_TRUE(c.lines[2].BankNo.isEmpty());
    EXPECT_EQ(c.lines[2].YDDate, QDate(2024, 5, 1));
}

TEST(FinancingDemo, EveryGeneratedContractKeepsTheInvariants) {
    test::TempHome home;
    DemoOptions options;
    options.loans = 600;
    options.seed = 4;
    options.today = QDate(2026, 6, 30);
    DemoSummary summary;
    QString error;
    ASSERT_TRUE(fillDemoBusiness(options, &summary, &error)) << error.toStdString();
    // 600 demo loans yield 120 financing contracts, and TRZMain holds exactly those.
    EXPECT_EQ(summary.financing, 120);
    FinancingStore store(DM().db());
    QueryResult ids;
    ASSERT_TRUE(DM().db().select(QStringLiteral("Select ID from TRZMain"), {}, ids));
    ASSERT_EQ(ids.rows.size(), 120);
    int paidLines = 0;
    for (const QVariantList& row : ids.rows) {
        // Each contract is reloaded through the store, so the invariants are checked on what was
        // saved.
        const std::optional<FinancingContract> c = store.load(row[0].toLongLong());
        ASSERT_TRUE(c);
        EXPECT_EQ(financingInvariantBreaks(*c), QStringList()) << c->main.BillID.toStdString();
        for (const FinancingLine& l : c->lines)
            paidLines += l.GHStu == Repaid ? 1 : 0;
    }
    // At least one repaid line shows the paid-line invariants were exercised.
    EXPECT_GT(paidLines, 0);
}
