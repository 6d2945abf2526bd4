/*
 * Exercises the loan store's save and load round trip and the line-total helpers on one sample
 * contract. sampleLoan builds a three-line loan of 3000 with lines in each repayment state, two
 * parties, two outside lenders and an attachment. The store tests save it, reload it by the ID the
 * save assigned and compare fields and child rows, including a renamed bill number and a save that
 * fails partway. The totals test runs the same lines through loanTotals, coversPrincipal,
 * applyTotals and removeUnpaidTail.
 */
#include <gtest/gtest.h>

#include "example_loan.h"
#include "frame/data_module.h"
#include "loans/loan_store.h"
#include "loans/loan_totals.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Only the position is set on top of the shared helper, so callers give each line its order
// explicitly.
LoanLine line(int idx, const QDate& date, double bjLift, double payBJ, double payLX,
              int ghStu = Unpaid) {
    LoanLine l = test::loanLine(date, bjLift, payBJ, payLX, ghStu);
    l.SortIdx = idx;
    return l;
}

LoanContract sampleLoan() {
    LoanContract c;
    c.loan.BillID = QStringLiteral("D202401100001");
    c.loan.ClientID = 7;
    c.loan.OcrDate = QDateTime(QDate(2024, 1, 10), QTime(9, 30, 5));
    c.loan.JDStart = QDate(2024, 1, 10);
    c.loan.JDEnd = QDate(2024, 4, 10);
    c.loan.Total = 3000;
    c.loan.LLRate = 2;
    c.loan.LLRateYQ = 3;
    c.loan.YWYRate = 1.5;
    c.loan.DLRRate = 0.5;
    c.loan.UseFor = QStringLiteral("经营周转");
    c.loan.desp = QStringLiteral("备注 'quoted'");
    // Remaining principal falls 3000, 2000, 1000 with 1000 paid on each line and interest of 60,
    // 40 and 20. The first line is repaid, the second partly and the third not yet.
    c.lines << line(1, QDate(2024, 2, 9), 3000, 1000, 60, Repaid)
            << line(2, QDate(2024, 3, 9), 2000, 1000, 40, PartlyRepaid)
            << line(3, QDate(2024, 4, 9), 1000, 1000, 20);
    c.lines[1].GHTotal = 30;
    c.lines[1].GHLX = 30;
    // The extra 5 and 2 on the last line are counted as due, which lifts the due total from 3120
    // to 3127.
    c.lines[2].YCGHLX = 5;
    c.lines[2].OutTimeCust = 2;
    LoanParty guarantor;
    guarantor.UType = 1;
    guarantor.Name = QStringLiteral("王芳");
    LoanParty coBorrower;
    coBorrower.Name = QStringLiteral("李强");
    c.parties << guarantor << coBorrower;
    OutsideLender small;
    small.Name = QStringLiteral("赵一");
    small.Total = 500;
    OutsideLender big;
    big.Name = QStringLiteral("钱二");
    big.Total = 2500;
    c.lenders << small << big;
    LoanAttachment file;
    file.FJName = QStringLiteral("合同.jpg");
    file.ExdNAME = QStringLiteral("jpg");
    file.FileName = QStringLiteral("20240110093005.jpg");
    c.attachments << file;
    return c;
}

// The bill number is passed as a bound parameter; only the table name is formatted into the text.
QString count(const QString& table, const QString& bill) {
    return DM().GetDataBySQL(QStringLiteral("Select count(*) from %1 where BillID=?").arg(table),
                             {bill});
}

}  // namespace

class LoanStoreTest : public ::testing::Test {
  protected:
    // Declared before the store so the temporary home exists when the store's initializer calls
    // DM().db(); members are built in declaration order.
    test::TempHome home;
    LoanStore store{DM().db()};
};

TEST_F(LoanStoreTest, SavesAndReloadsALoanWithAllItsRows) {
    LoanContract c = sampleLoan();
    // Totals are filled in before saving so the reloaded YingHTotal and YiHTotal can be checked
    // against them.
    applyTotals(c);
    ASSERT_TRUE(store.save(c));
    ASSERT_GT(c.loan.ID, 0);
    for (const LoanLine& l : c.lines)
        EXPECT_GT(l.ID, 0);

    const auto loaded = store.load(c.loan.ID);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->loan.BillID, c.loan.BillID);
    EXPECT_EQ(loaded->loan.OcrDate, c.loan.OcrDate);
    EXPECT_EQ(loaded->loan.JDEnd, QDate(2024, 4, 10));
    EXPECT_EQ(loaded->loan.desp, c.loan.desp);
    // YWYID was never set on the sample, so it reloads as -1.
    EXPECT_EQ(loaded->loan.YWYID, -1);
    EXPECT_DOUBLE_EQ(loaded->loan.YingHTotal, 3127);  // 3120 due + 5 + 2
    EXPECT_DOUBLE_EQ(loaded->loan.YiHTotal, 1090);    // 1060 repaid + 30 part
    ASSERT_EQ(loaded->lines.size(), 3);
    EXPECT_EQ(loaded->lines[1].GHStu, PartlyRepaid);
    EXPECT_EQ(loaded->lines[2].YDDate, QDate(2024, 4, 9));
    // The unpaid last line reloads with a GHDate at the start of its due day, and the table keeps
    // this date without a time, as the query on the first line shows.
    EXPECT_EQ(loaded->lines[2].GHDate, QDate(2024, 4, 9).startOfDay());
    EXPECT_EQ(loaded->lines[0].MainID, c.loan.ID);
    EXPECT_DOUBLE_EQ(loaded->lines[0].YWYRate, 1.5);  // copied from the loan at save
    EXPECT_EQ(DM().GetDataBySQL("Select GHDate from TDKYDDetail where SortIdx=1"), "2024-02-09");
    // Parties by kind, lenders largest first.
    ASSERT_EQ(loaded->parties.size(), 2);
    // The guarantor was added first, yet the co-borrower, with no UType set, loads first; the 2500
    // lender likewise comes before the 500 one.
    EXPECT_EQ(loaded->parties[0].Name, QStringLiteral("李强"));
    ASSERT_EQ(loaded->lenders.size(), 2);
    EXPECT_EQ(loaded->lenders[0].Name, QStringLiteral("钱二"));
    ASSERT_EQ(loaded->attachments.size(), 1);
    // The attachment was given no bill number; it comes back carrying the loan's.
    EXPECT_EQ(loaded->attachments[0].BillID, c.loan.BillID);
}

TEST_F(LoanStoreTest, LoanWithoutOtherRowsReloadsWithEmptyTabs) {
    LoanContract c = sampleLoan();
    c.parties.clear();
    c.lenders.clear();
    c.attachments.clear();
    ASSERT_TRUE(store.save(c));
    const auto loaded = store.load(c.loan.ID);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->parties.isEmpty());
    EXPECT_TRUE(loaded->lenders.isEmpty());
    EXPECT_TRUE(loaded->attachments.isEmpty());
    QString error;
    // A missing ID is not an error: load finds nothing and leaves the message empty.
    EXPECT_FALSE(store.load(c.loan.ID + 1, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(LoanStoreTest, ChangedNumberCarriesRowsOverAndDroppedRowsGo) {
    LoanContract c = sampleLoan();
    ASSERT_TRUE(store.save(c));
    auto loaded = store.load(c.loan.ID);
    ASSERT_TRUE(loaded);
    // Renaming the bill and dropping one line, one party and one lender must move every kept child
    // row to D-NEW and delete the dropped ones. The loan row itself is updated in place, so
    // TDKMain still holds one row.
    loaded->loan.BillID = QStringLiteral("D-NEW");
    loaded->lines.removeLast();
    loaded->lines[1].PayLX = 41;
    loaded->parties.removeFirst();
    loaded->lenders.removeLast();
    ASSERT_TRUE(store.save(*loaded));

    // No row is left under the old number in any child table.
    for (const char* table : {"TDKYDDetail", "TDKJKDBRInfo", "TDKDSFProv", "TDKFJ"})
        EXPECT_EQ(count(table, c.loan.BillID), "0") << table;
    EXPECT_EQ(count("TDKYDDetail", "D-NEW"), "2");
    EXPECT_EQ(count("TDKJKDBRInfo", "D-NEW"), "1");
    EXPECT_EQ(count("TDKDSFProv", "D-NEW"), "1");
    EXPECT_EQ(count("TDKFJ", "D-NEW"), "1");
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain"), "1");
    const auto again = store.load(c.loan.ID);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->lines[1].PayLX, 41);
}

TEST_F(LoanStoreTest, AFailedSaveStoresNothingAndKeepsTheCallersRecord) {
    // With the attachment table gone the save must fail, and the counts below show that the loan
    // and line rows written before the failure are gone too.
    ASSERT_TRUE(DM().ExecASQL("Drop table TDKFJ"));
    LoanContract c = sampleLoan();
    QString error;
    EXPECT_FALSE(store.save(c, &error));
    EXPECT_FALSE(error.isEmpty());
    // IDs assigned during the attempt are not left in the caller's contract. A transaction depth
    // back at 0 shows that no transaction is left open.
    EXPECT_EQ(c.loan.ID, -1);
    EXPECT_EQ(c.lines[0].ID, -1);
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain"), "0");
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKYDDetail"), "0");
    EXPECT_EQ(DM().db().transactionDepth(), 0);
}

TEST(LoanTotals, InvariantsOfTheLines) {
    LoanContract c = sampleLoan();
    const LoanTotals t = loanTotals(c.lines);
    EXPECT_DOUBLE_EQ(t.due, 3127);
    EXPECT_DOUBLE_EQ(t.repaid, 1090);
    // waiting() is due less repaid: 3127 − 1090 = 2037.
    EXPECT_DOUBLE_EQ(t.waiting(), 2037);
    EXPECT_TRUE(coversPrincipal(c.lines));
    // With no lines the whole 3000 is still to schedule. The first two lines each pay 1000, and
    // the second starts from 2000, so 1000 remains.
    EXPECT_DOUBLE_EQ(principalToSchedule(3000, {}), 3000);
    EXPECT_DOUBLE_EQ(principalToSchedule(3000, c.lines.mid(0, 2)), 1000);

    // 0.005 left over passes, 0.01 does not.
    c.lines.last().PayBJ = 999.995;
    EXPECT_TRUE(coversPrincipal(c.lines));
    c.lines.last().BJLift = 0.02;
    c.lines.last().PayBJ = 0.01;
    EXPECT_FALSE(coversPrincipal(c.lines));

    // Settled only with every line repaid and the principal covered; an undo reopens.
    c = sampleLoan();
    applyTotals(c);
    EXPECT_EQ(c.loan.FinStu, 0);
    for (LoanLine& l : c.lines)
        l.GHStu = Repaid;
    applyTotals(c);
    EXPECT_EQ(c.loan.FinStu, 1);
    c.lines.last().PayBJ = 600;  // a part early repayment leaves 400 to schedule
    applyTotals(c);
    EXPECT_EQ(c.loan.FinStu, 0);
    c.lines.last().PayBJ = 1000;
    c.lines.last().GHStu = Unpaid;
    applyTotals(c);
    EXPECT_EQ(c.loan.FinStu, 0);
    // An empty schedule does not count as all repaid.
    EXPECT_FALSE(allLinesRepaid({}));

    QList<LoanLine> lines = sampleLoan().lines;
    // Lines are dropped from the end while they are not fully repaid. The unpaid third and the
    // partly repaid second both go, leaving only the repaid first line.
    removeUnpaidTail(lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].GHStu, Repaid);
}
