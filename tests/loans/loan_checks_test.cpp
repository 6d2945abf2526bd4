/*
 * Tests the credit-limit check against a database filled in SetUp, and the check that lines cover
 * a loan's principal. SetUp inserts one borrower with a 2024 limit period, two of their loans and
 * three lines of the first. Each case then rewrites the limit type and amount before asking
 * CheckSXLimit about a new amount.
 */
#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "loans/loan_checks.h"
#include "test_support.h"

using namespace kelvane;

namespace {

class CreditLine : public ::testing::Test {
  protected:
    void exec(const QString& sql, const SqlParams& params) {
        ASSERT_TRUE(DM().ExecASQL(sql, params)) << sql.toStdString();
    }
    void SetUp() override {
        exec(QStringLiteral("Insert into TBuy (ID, Name, SXType, SXLimit, SXLimitDate, "
                            "SXLimitDateE) values (1, '王芳', 0, 0, '2024-01-01', '2024-12-31')"),
             {});
        // Another loan of the borrower: 50000 lent in the period, lines of 60000 open.
        exec(QStringLiteral("Insert into TDKMain (ID, BillID, ClientID, JDStart, Total) values "
                            "(1, 'D001', 1, '2024-06-30', 50000)"),
             {});
        // Lent on 2025-01-01, after the limit period, so it enters no per-period sum.
        exec(QStringLiteral("Insert into TDKMain (ID, BillID, ClientID, JDStart, Total) values "
                            "(2, 'D002', 1, '2025-01-01', 9000)"),
             {});
        const struct {
            int stu;
            double bj, lx;
        } lines[] = {{0, 30000, 1000}, {2, 25000, 4000}, {1, 20000, 500}};
        for (const auto& l : lines)
            exec(QStringLiteral("Insert into TDKYDDetail (MainID, BillID, GHStu, PayBJ, PayLX) "
                                "values (1, 'D001', ?, ?, ?)"),
                 {l.stu, l.bj, l.lx});
    }
    void setLine(int type, int limit) {
        exec(QStringLiteral("Update TBuy set SXType=?, SXLimit=? where ID=1"), {type, limit});
    }
    // Constructed with the fixture, before SetUp runs.
    test::TempHome home;
};

}  // namespace

TEST_F(CreditLine, Cases) {
    const QString revolving = QStringLiteral(
        "选定顾客授信额度（可循环授信）是：100000，未归还本金利息金额为：60000.00\n"
        "您输入的贷款金额已经超过授信额度");
    const QString perPeriod = QStringLiteral(
        "选定顾客授信额度（非循环授信）是：80000，已借款金额（含本期间内已还完）为：50000.00\n"
        "您输入的贷款金额已经超过授信额度");
    const struct {
        int type;
        int limit;
        const char* billId;
        double amount;
        QString expected;
    } cases[] = {
        {0, 0, "D100", 1e9, QString()},
        {1, 0, "D100", 1, QStringLiteral("选定顾客启用了授信，且授信额度为0！")},
        {2, 0, "D100", 1, QStringLiteral("选定顾客启用了授信，且授信额度为0！")},
        // Unpaid and partly paid lines count in full: 31000 + 29000.
        {1, 100000, "D100", 40000.0005, QString()},
        {1, 100000, "D100", 40000.01, revolving},
        // The loan's own lines do not count against it.
        {1, 100000, "D001", 99000, QString()},
        // Only the loans lent within the period count, repaid or not.
        {2, 80000, "D100", 30000, QString()},
        {2, 80000, "D100", 30000.01, perPeriod},
        {2, 80000, "D001", 80000, QString()},
        {3, 1, "D100", 1e9, QString()},
    };
    for (const auto& c : cases) {
        // The cases share one database; only the limit columns change between them.
        setLine(c.type, c.limit);
        // Types 0 and 3 skip the check, while 1 and 2 refuse a zero limit. Type 1 adds the amount
        // to the 60000 open, so 40000.0005 passes at 100000. Type 2 adds it to the 50000 lent in
        // the period. A loan's own bill is left out of either sum.
        EXPECT_EQ(CheckSXLimit(1, QString::fromUtf8(c.billId), c.amount), c.expected)
            << "type " << c.type << " amount " << c.amount;
    }
}

TEST(CoverageCheck, HalfACentLeftPassesACentDoesNot) {
    EXPECT_EQ(CheckYD({}), QString());
    LoanLine line;
    line.BJLift = 1000.005;
    line.PayBJ = 1000;
    // 1000.005 - 1000 leaves half a cent, which passes, while a whole cent left is refused.
    EXPECT_EQ(CheckYD({line}), QString());
    line.BJLift = 0.01;
    line.PayBJ = 0;
    EXPECT_EQ(CheckYD({line}),
              QStringLiteral("还有剩余本金：0.01 元未指定归还约定！\n"
                             "请点右边[增加]按钮增加约定，然后点[保存]按钮存储数据！"));
}
