/*
 * Exercises the data module and the database layer against a temporary program home: how
 * GetDataBySQL and GetDataBySQLToItems report results, that values are bound rather than pasted
 * into SQL, how date ranges, nested transactions and reused prepared statements behave, which
 * dates and numbers are refused, and that a reading connection reads but cannot write. Each test
 * starts from its own TempHome held by the fixture.
 */
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/reading_connection.h"
#include "test_support.h"

using namespace kelvane;

class DataStore : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for every test, so each test gets its own home; prompts()
    // records any message shown during the test.
    test::TempHome home;
};

TEST_F(DataStore, GetDataBySQLGivesEmptyTextForNoRowNullOrError) {
    // The sum over no rows is NULL. Like the NULL column, the syntax error and the unbound
    // placeholder below, it comes back as empty text. None of these shows a prompt.
    EXPECT_EQ(DM().GetDataBySQL("Select Sum(PayBJ) from TDKYDDetail where MainID=?", {42}), "");
    EXPECT_EQ(DM().GetDataBySQL("Select ClientVer from TPara"), "");
    EXPECT_EQ(DM().GetDataBySQL("Selec Nothing frm Nowhere"), "");
    EXPECT_EQ(DM().GetDataBySQL("Select 1 from TPara where ID=?"), "");  // missing value
    EXPECT_EQ(DM().GetDataBySQL("Select TQHintDays from TPara"), "10");
    EXPECT_TRUE(home.prompts().shown().empty());
}

TEST_F(DataStore, GetDataBySQLToItemsSkipsEmptyValuesAndKeepsWhatItHadOnError) {
    // Four rows, two of them blank: one empty and one a single space.
    for (const char* name : {"王芳", "", "李强", " "})
        ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID, YWJB) values (?, ?)",
                                  {QStringLiteral("D-%1").arg(name), name}));
    QStringList items{"old"};
    DM().GetDataBySQLToItems("Select Distinct YWJB from TDKMain Order by YWJB", items, true);
    // With the flag true the earlier entry is gone. The empty value is skipped but the single
    // space is kept, in the query's order.
    EXPECT_EQ(items, QStringList({" ", "李强", "王芳"}));

    QStringList kept{"kept"};
    // A failed query leaves the list exactly as it was.
    DM().GetDataBySQLToItems("Select broken syntax", kept, false);
    EXPECT_EQ(kept, QStringList({"kept"}));
}

TEST_F(DataStore, ValuesAreBoundNeverSpliced) {
    const QString hostile = "x'); Delete from TPara; --";
    // The text reads back unchanged and TPara still holds one row, so its quote and semicolon
    // never reached the SQL.
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set EntName=?", {hostile}));
    EXPECT_EQ(DM().GetDataBySQL("Select EntName from TPara"), hostile);
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TPara"), "1");
    // An unknown column makes ExecASQL return false rather than throw.
    EXPECT_FALSE(DM().ExecASQL("Update TPara Set Nonexistent=1"));
}

TEST_F(DataStore, DateRangeFilterIncludesTheWholeEndDay) {
    // A filter from D1 to D2 is column >= D1 and column < D2 + 1 day.
    for (const char* d : {"2013-10-31 23:59:59", "2013-11-01", "2013-11-30 18:00:00", "2013-12-01"})
        ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID, OcrDate) values (?, ?)",
                                  {QStringLiteral("D-%1").arg(d), d}));
    // The first moment lies a second before the range and the last on the day after it. Both
    // in-range moments are counted, including the evening one on the end day, which an upper bound
    // of D2 itself would miss.
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain where OcrDate>=? and OcrDate<?",
                                {QDate(2013, 11, 1), QDate(2013, 11, 30).addDays(1)}),
              "2");
}

TEST_F(DataStore, NestedTransactionsLandTogetherOrNotAtAll) {
    Database& db = DM().db();
    {
        Transaction outer(db);
        ASSERT_TRUE(db.exec("Update TPara Set EntName='outer'"));
        {
            Transaction inner(db);
            ASSERT_TRUE(db.exec("Update TPara Set Tele='inner'"));
            // This commit does not reach the file while the outer transaction is open.
            ASSERT_TRUE(inner.commit());
        }
        // outer not committed: both changes go
    }
    // The outer transaction was dropped uncommitted, which undid both updates, so both columns are
    // empty again.
    EXPECT_EQ(DM().GetDataBySQL("Select EntName||'/'||Tele from TPara"), "/");

    {
        Transaction outer(db);
        ASSERT_TRUE(db.exec("Update TPara Set EntName='kept'"));
        {
            Transaction inner(db);
            // Leaving this scope uncommitted undoes only the Tele update.
            ASSERT_TRUE(db.exec("Update TPara Set Tele='undone'"));
        }  // inner rolled back alone
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(DM().GetDataBySQL("Select EntName||'/'||Tele from TPara"), "kept/");
    // Depth returns to zero once every Transaction has ended.
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DataStore, PreparedStatementRunsAgainWithNewValues) {
    Database& db = DM().db();
    Statement insert(db, "Insert into TDKYDDetail (SortIdx, YDDate, GHDate) values (?, ?, ?)");
    EXPECT_FALSE(insert.exec());  // prepared without its values: refuses to run
    for (int i = 1; i <= 3; ++i) {
        // Each reset binds a fresh set of three values to the same prepared statement. The second
        // row gets a 09:00 time and the others midnight.
        ASSERT_TRUE(
            insert.reset({i, sqlDate(QDate(2024, 2, i)),
                          sqlMoment(QDateTime(QDate(2024, 2, i), QTime(i == 2 ? 9 : 0, 0)))}))
            << insert.error().toStdString();
        ASSERT_TRUE(insert.exec());
    }
    // One value for three placeholders: reset fails and the following exec also fails, which is
    // why four rows exist, not five.
    EXPECT_FALSE(insert.reset({4}));  // too few values
    EXPECT_FALSE(insert.exec());
    // Invalid QDate and QDateTime values are stored as NULL.
    ASSERT_TRUE(insert.reset({5, sqlDate(QDate()), sqlMoment(QDateTime())}));
    ASSERT_TRUE(insert.exec());

    QueryResult rows;
    ASSERT_TRUE(db.select("Select SortIdx, YDDate, GHDate from TDKYDDetail Order by ID", {}, rows));
    ASSERT_EQ(rows.rows.size(), 4);
    EXPECT_EQ(rows.rows[1][1].toString(), "2024-02-02");
    // A moment at midnight is stored as date-only text, and momentFromSql reads it back as the
    // start of that day.
    EXPECT_EQ(rows.rows[0][2].toString(), "2024-02-01");  // a midnight moment is a date
    EXPECT_EQ(rows.rows[1][2].toString(), "2024-02-02 09:00:00");
    EXPECT_TRUE(rows.rows[3][1].isNull());
    EXPECT_TRUE(rows.rows[3][2].isNull());
    EXPECT_EQ(momentFromSql(rows.rows[1][2]), QDateTime(QDate(2024, 2, 2), QTime(9, 0)));
    EXPECT_EQ(momentFromSql(rows.rows[0][2]), QDate(2024, 2, 1).startOfDay());
    EXPECT_FALSE(dateFromSql(rows.rows[3][1]).isValid());
}

// Dates are stored as exactly their text, with four-digit years; a date or a
// number the system cannot hold is refused instead of stored damaged.
TEST_F(DataStore, DatesAndNumbersAreStoredWhole) {
    const char* insert = "Insert into TDKMain (BillID, JDEnd, OcrDate, Total) values (?,?,?,?)";
    const QDateTime lastMoment(kLatestDate, QTime(23, 59, 59));
    ASSERT_TRUE(DM().ExecASQL(insert, {"edge", kLatestDate, lastMoment, 1.5}));
    ASSERT_TRUE(DM().ExecASQL(insert, {"first", kEarliestDate, kEarliestDate.startOfDay(), 0.0}));
    // Lengths 10 and 19 show the four-digit year kept whole at the latest allowed date.
    EXPECT_EQ(DM().GetDataBySQL("Select JDEnd || '|' || length(JDEnd) || '|' || OcrDate || '|' || "
                                "length(OcrDate) from TDKMain where BillID='edge'"),
              "9999-12-31|10|9999-12-31 23:59:59|19");
    EXPECT_EQ(DM().GetDataBySQL("Select JDEnd || '|' || OcrDate from TDKMain where BillID='first'"),
              "1900-01-01|1900-01-01 00:00:00");

    const struct {
        const char* what;
        QVariantList values;
    } refused[] = {
        {"year 10000", {"bad", QDate(10000, 6, 30), QVariant(), 1.0}},
        {"year 1", {"bad", QDate(1, 1, 1), QVariant(), 1.0}},
        {"moment in 10000", {"bad", QVariant(), QDateTime(QDate(10000, 1, 1), QTime(8, 0)), 1.0}},
        {"moment in 1899", {"bad", QVariant(), QDateTime(QDate(1899, 12, 31), QTime(8, 0)), 1.0}},
        {"infinity", {"bad", QVariant(), QVariant(), std::numeric_limits<double>::infinity()}},
        {"not a number", {"bad", QVariant(), QVariant(), std::nan("")}},
    };
    // Every row is refused as a whole; the count below confirms no partial row landed.
    for (const auto& r : refused)
        EXPECT_FALSE(DM().ExecASQL(insert, r.values)) << r.what;
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain where BillID='bad'"), "0");
}

TEST_F(DataStore, ReadingConnectionReadsButRefusesWrites) {
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set SoftName='读写'"));
    Database reader;
    QString error;
    // Opens a second Database on the data module's file; the error text explains a failure.
    ASSERT_TRUE(ReadingConnection::ofDataModule().open(reader, &error)) << error.toStdString();
    QueryResult result;
    ASSERT_TRUE(reader.select("Select SoftName from TPara", {}, result));
    EXPECT_EQ(result.rows.value(0).value(0).toString(), "读写");
    // The write is refused, and the main connection still sees the old value.
    EXPECT_FALSE(reader.exec("Update TPara Set SoftName='改'"));
    EXPECT_EQ(DM().GetDataBySQL("Select SoftName from TPara"), "读写");

    DM().close();
    // Once the data module is closed, the reading connection cannot open.
    EXPECT_FALSE(ReadingConnection::ofDataModule().open(reader, &error));
}
