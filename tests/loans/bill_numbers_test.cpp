#include <QDate>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "loans/bill_numbers.h"
#include "test_support.h"

using namespace kelvane;

namespace {

class BillNumbers : public ::testing::Test {
  protected:
    void addLoan(qint64 id, const QString& billId) {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TDKMain (ID, BillID) values (?,?)"),
                                  {id, billId}));
    }
    test::TempHome home;
};

struct PatternCase {
    const char* pattern;
    QStringList existing;
    const char* expected;
};

}  // namespace

TEST_F(BillNumbers, PatternCases) {
    const QDate day(2024, 3, 5);
    const PatternCase cases[] = {
        {"DK[YYYY][MM][DD][IIII]", {}, "DK202403050001"},
        {"DK[YYYY][MM][DD][IIII]", {"DK202403050001"}, "DK202403050002"},
        // Another day's numbers do not share the prefix.
        {"DK[YYYY][MM][DD][IIII]", {"DK202403040007"}, "DK202403050001"},
        {"  DK[YY][MM][IIII]  ", {"DK24030009"}, "DK24030010"},
        {"[IIII]", {}, "0001"},
        {"[IIII]", {"0001", "0002"}, "0003"},
        {"[IIII]", {"9999"}, "10000"},
        // The serial is read from the first four characters after the prefix.
        {"[IIII]", {"10000"}, "1001"},
        {"A[III]-X", {"A041-X"}, "A042-X"},
        // Lower case tokens stay as written.
        {"yyyy[II]", {}, "yyyy01"},
        // No serial: the operator types the number.
        {"DK[YYYY]", {}, ""},
        // The largest number under the prefix carries no serial.
        {"DK[II]", {"DKAB"}, ""},
        // "_" and "%" in a prefix are characters, not wildcards.
        {"D_[IIII]", {"DX0005", "D_0002"}, "D_0003"},
        {"D%[II]", {"DK07"}, "D%01"},
    };
    for (const PatternCase& c : cases) {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Delete from TDKMain")));
        qint64 id = 1;
        for (const QString& bill : c.existing)
            addLoan(id++, bill);
        EXPECT_EQ(GetBillIDNew(QString::fromUtf8(c.pattern), day), QString::fromUtf8(c.expected))
            << c.pattern << " after " << c.existing.join(u',').toStdString();
    }
}

TEST_F(BillNumbers, CheckBillIdRefusesEmptyAndOtherLoansNumbers) {
    addLoan(1, QStringLiteral("D001"));
    EXPECT_EQ(CheckBillID(QStringLiteral("  "), -1), QStringLiteral("请输入单号！"));
    EXPECT_EQ(CheckBillID(QStringLiteral("D001"), -1),
              QStringLiteral("您输入的单号已经被使用，请使用其他单号！"));
    EXPECT_EQ(CheckBillID(QStringLiteral("D001"), 1), QString());  // its own number
    EXPECT_EQ(CheckBillID(QStringLiteral("D002"), 1), QString());
}
