/*
 * Covers the payment pages over two contracts saved by the fixture. queryPaymentSchedule lists
 * unpaid lines due in a range, and queryPaymentDetails lists payments by paid state with their
 * commission. confirmScheduledPayments marks scheduled lines paid in order. Helpers read back a
 * line's GHStu and GHTotal and a contract's FinStu, so each test checks what reached the tables.
 */
#include <gtest/gtest.h>

#include "financing/batch_payment.h"
#include "financing/payment_schedule.h"
#include "financing_fixture.h"
#include "frame/database.h"

using namespace kelvane;

namespace {

// Two contracts of the fixture's lender: A (R…01) with three monthly lines from
// 14 Feb 2024 and B (R…02), the same a day later.
class PaymentPages : public test::FinancingSave {
  protected:
    void SetUp() override {
        FinancingSave::SetUp();
        // Both cash options are switched off; the batch test later finds no bank or cash rows.
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
        // A's commission rate is 0.1 and B's is 10; the details test reads both as percent.
        c.main.TCRate = 0.1;
        ASSERT_TRUE(saveFinancing(c, {}).stored);
        // B copies A with ID -1 and no loaded number, so saving inserts a second contract. Each of
        // its lines is also reset to ID -1 and moved one day later.
        b = c;
        b.main.ID = -1;
        b.loadedBillID.clear();
        b.main.BillID = QStringLiteral("R202401160002");
        b.main.RZStart = QDate(2024, 1, 16);
        b.main.TCRate = 10;
        for (FinancingLine& l : b.lines) {
            l.ID = -1;
            l.YDDate = l.YDDate.addDays(1);
        }
        ASSERT_TRUE(saveFinancing(b, {}).stored);
    }

    GridRows schedule(const PaymentScheduleFilter& f) {
        GridRows rows;
        EXPECT_TRUE(queryPaymentSchedule(DM().db(), f, rows));
        return rows;
    }
    static QStringList column(const GridRows& rows, const char* field) {
        QStringList out;
        const int i = rows.fields.indexOf(QLatin1String(field));
        for (const QVariantList& r : rows.rows)
            out << r[i].toString();
        return out;
    }
    // Builds the batch entry for one line. The lender name also appears in any stop message.
    ScheduledPayment row(const FinancingContract& f, int line) {
        return {f.lines[line].ID, f.main.ID, f.main.BillID, QStringLiteral("钱二"),
                f.lines[line].YDDate};
    }
    // Returns GHStu and GHTotal to two decimals, e.g. "0/0.00" for an untouched line.
    QString line(const FinancingContract& f, int i) {
        return value(QStringLiteral("Select GHStu||'/'||printf('%.2f',GHTotal) from TRZDetail "
                                    "where ID=?"),
                     {f.lines[i].ID});
    }
    QString finStu(const FinancingContract& f) {
        return value(QStringLiteral("Select FinStu from TRZMain where ID=?"), {f.main.ID});
    }

    FinancingContract b;
    const QDateTime now{QDate(2024, 3, 20), QTime(10, 30)};
};

}  // namespace

TEST_F(PaymentPages, TheScheduleListsUnpaidLinesOfEffectiveContractsInTheRange) {
    ASSERT_TRUE(recordFinancingPayment(b, {300, QDate(2024, 2, 15), QString()}, {}).stored);
    PaymentScheduleFilter f{QDate(2024, 2, 1), QDate(2024, 2, 29), false, {}, {}};
    // B's first line is partly paid: it is not listed.
    EXPECT_EQ(column(schedule(f), "BillID"), QStringList{c.main.BillID});
    // The lender column comes back named Clientname, with that casing.
    EXPECT_EQ(column(schedule(f), "Clientname"), QStringList{QStringLiteral("钱二")});

    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    EXPECT_EQ(column(schedule(f), "YDDate"),
              (QStringList{QStringLiteral("2024-03-14"), QStringLiteral("2024-03-15")}));
    // includeOld adds unpaid lines due before the start date.
    f.includeOld = true;  // A's February line comes too
    EXPECT_EQ(schedule(f).rows.size(), 3);
    f.lender = QStringLiteral("钱_");  // "_" is a character, not a wildcard
    EXPECT_TRUE(schedule(f).rows.isEmpty());
    f.lender = QStringLiteral("钱");
    // The plain first character matches all three rows again.
    EXPECT_EQ(schedule(f).rows.size(), 3);

    // A wasted contract owes nothing.
    ASSERT_TRUE(
        DM().db().exec(QStringLiteral("Update TRZMain set WasteStu=1 where ID=?"), {c.main.ID}));
    // With A wasted, only B's unpaid March line remains; its partly paid earlier line stays out.
    EXPECT_EQ(column(schedule(f), "BillID"), QStringList{b.main.BillID});
}

TEST_F(PaymentPages, DetailsShowPaymentsByStateWithTheCommissionOnInterestPaid) {
    ASSERT_TRUE(recordFinancingPayment(b, {300, QDate(2024, 2, 15), QString()}, {}).stored);
    ASSERT_TRUE(recordFinancingPayment(c, {1000, QDate(2024, 2, 14), QString()}, {}).stored);
    const struct {
        int state;
        QStringList bills;
        QStringList commissions;
    } cases[] = {
        {PaymentDetailsFilter::FullyPaid, {c.main.BillID}, {QStringLiteral("1")}},
        {PaymentDetailsFilter::PartlyPaid, {b.main.BillID}, {QStringLiteral("30")}},
        {PaymentDetailsFilter::AnyPaid,
         {c.main.BillID, b.main.BillID},
         {QStringLiteral("1"), QStringLiteral("30")}},
    };
    for (const auto& k : cases) {
        PaymentDetailsFilter f;
        f.start = QDate(2024, 2, 1);
        f.end = QDate(2024, 2, 29);
        // A's 1000 fully pays its first, interest-only line, while B's 300 pays only part of its
        // first line.
        f.state = k.state;
        GridRows rows;
        ASSERT_TRUE(queryPaymentDetails(DM().db(), f, rows));
        EXPECT_EQ(column(rows, "BillID"), k.bills) << k.state;
        // 300 on interest times 10 %, 1000 times the default 0.1 %.
        EXPECT_EQ(column(rows, "TCTotal"), k.commissions) << k.state;
    }
}

TEST_F(PaymentPages, BatchConfirmationStopsAtAnEarlierUnpaidLine) {
    // Confirming A's second line while its first is unpaid confirms nothing and returns a stop
    // message naming the earlier unpaid line.
    const BatchPaymentResult r = confirmScheduledPayments(DM().db(), {row(c, 1)}, now);
    EXPECT_EQ(r.confirmed, 0);
    EXPECT_EQ(r.stop, QStringLiteral("单号：R202401150001,顾客：钱二 在2024-03-14 之前，还有1笔利息"
                                     "未支付！"));
    EXPECT_EQ(line(c, 1), QStringLiteral("0/0.00"));
}

TEST_F(PaymentPages, BatchConfirmationPaysInOrderAndClosesAContractWithNothingOpen) {
    // B's rows come first; A's second row follows its first, so it may go.
    const BatchPaymentResult r = confirmScheduledPayments(
        DM().db(), {row(b, 0), row(c, 0), row(c, 1), row(c, 2), row(b, 2)}, now);
    EXPECT_EQ(r.confirmed, 4);
    EXPECT_EQ(r.stop, QStringLiteral("单号：R202401160002,顾客：钱二 在2024-04-15 之前，还有1笔利息"
                                     "未支付！"));
    // The last line pays 100000 principal plus 1000 interest. With nothing left open, A is closed
    // with FinStu 1 and 100000 recorded in YiHTotal.
    EXPECT_EQ(line(c, 2), QStringLiteral("1/101000.00"));
    EXPECT_EQ(finStu(c), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("Select printf('%.2f',YiHTotal) from TRZMain where ID=?"),
                    {c.main.ID}),
              QStringLiteral("100000.00"));
    EXPECT_EQ(finStu(b), QStringLiteral("0"));
    // A confirmed line is stamped with the time passed as now.
    EXPECT_EQ(value(QStringLiteral("Select GHDate from TRZDetail where ID=?"), {b.lines[0].ID}),
              QStringLiteral("2024-03-20 10:30:00"));
    // The batch moves no money.
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("TXJDetail")), 0);
}

TEST_F(PaymentPages, BatchConfirmationOfTheLastUnpaidLineLeavesAPartlyPaidContractOpen) {
    // A payment of 300 leaves A's first line partly paid, GHStu 2.
    ASSERT_TRUE(recordFinancingPayment(c, {300, QDate(2024, 2, 14), QString()}, {}).stored);
    const BatchPaymentResult r = confirmScheduledPayments(DM().db(), {row(c, 1), row(c, 2)}, now);
    EXPECT_EQ(r.confirmed, 2);
    // No stop message: a partly paid earlier line does not block later lines, yet it keeps the
    // contract open.
    EXPECT_TRUE(r.stop.isEmpty());
    EXPECT_EQ(line(c, 0), QStringLiteral("2/300.00"));
    EXPECT_EQ(finStu(c), QStringLiteral("0"));
}
