#include <gtest/gtest.h>

#include <vector>

#include "frame/data_module.h"
#include "frame/row_pass.h"
#include "test_support.h"

using namespace kelvane;

namespace {

class RowPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            DM().ExecASQL("Create Table TPass (ID INTEGER PRIMARY KEY, K INTEGER, A REAL)"));
        ASSERT_TRUE(
            DM().ExecASQL("Insert into TPass (ID, K, A) values (1, 10, 1.5), (2, 20, "
                          "-2.25), (3, 9007199254740993, 0), (4, NULL, NULL)"));
    }
    test::TempHome home;
};

}  // namespace

// Every selected row reaches the step in table order, with bound values and
// expressions evaluated by the database; empty values read as 0.
TEST_F(RowPassTest, HandsEveryRowsValuesToTheStep) {
    struct Seen {
        qint64 id, key;
        double amount;
        qint64 flag;
    };
    std::vector<Seen> seen;
    ASSERT_TRUE(passRows(
        DM().db(), QStringLiteral("select each_row(ID, K, A, A>?1) from TPass where ID<>?2"),
        {1.0, 2}, [&](const PassedRow& row) {
            seen.push_back({row.integer(0), row.integer(1), row.real(2), row.integer(3)});
        }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[0].key, 10);
    EXPECT_DOUBLE_EQ(seen[0].amount, 1.5);
    EXPECT_EQ(seen[0].flag, 1);
    EXPECT_EQ(seen[1].key, 9007199254740993);  // whole 64-bit integers
    EXPECT_EQ(seen[1].flag, 0);
    EXPECT_EQ(seen[2].key, 0);
    EXPECT_DOUBLE_EQ(seen[2].amount, 0);

    int none = 0;
    EXPECT_TRUE(passRows(DM().db(), QStringLiteral("select each_row(ID) from TPass where ID>9"), {},
                         [&](const PassedRow&) { ++none; }));
    EXPECT_EQ(none, 0);
}

// A failing statement is reported; outside a pass the function fails the
// statement instead of calling a step that is gone; a step may run a pass of
// its own while the outer statement is still running.
TEST_F(RowPassTest, ReportsFailuresAndIsInertOutsideAPass) {
    QString error;
    EXPECT_FALSE(passRows(
        DM().db(), QStringLiteral("select each_row(ID) from TMissing"), {}, [](const PassedRow&) {},
        &error));
    EXPECT_FALSE(error.isEmpty());

    std::vector<qint64> pairs;
    ASSERT_TRUE(passRows(
        DM().db(), QStringLiteral("select each_row(ID) from TPass where ID<3"), {},
        [&](const PassedRow& outer) {
            const qint64 id = outer.integer(0);
            ASSERT_TRUE(passRows(
                DM().db(), QStringLiteral("select each_row(ID) from TPass"), {},
                [&](const PassedRow& inner) { pairs.push_back(id * 10 + inner.integer(0)); }));
        }));
    EXPECT_EQ(pairs, (std::vector<qint64>{11, 12, 13, 14, 21, 22, 23, 24}));

    QueryResult result;
    QString afterwards;
    EXPECT_FALSE(DM().db().select(QStringLiteral("select each_row(ID) from TPass"), {}, result,
                                  &afterwards));
    EXPECT_TRUE(afterwards.contains(QStringLiteral("row pass"))) << afterwards.toStdString();
}
