/*
 * Tests RowMapper with a Sample record that has one member of each bound kind, written to TSample
 * through a StatementCache and read back with the mapper's own select. The checks cover the text
 * and the SQLite type stored for each kind, updates that reuse prepared statements, failures
 * reported by insert, and the date and moment text helpers the mapper relies on. The fixture's
 * TempHome member is built before SetUp runs, so the table is made in the temporary database.
 */
#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/row_mapper.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// One member of every kind the mapper binds.
struct Sample {
    // -1 marks a record not yet inserted; a successful insert fills in the new key, and a failed
    // one leaves -1.
    qint64 ID = -1;
    QString text;
    double real = 0;
    int small = 0;
    qint64 large = 0;
    QDate day;
    QDateTime moment;
    QDateTime stamp;
};

// Built once and shared; ID is the key, and S uses timestampColumn so that it keeps a midnight
// time while M does not.
const RowMapper<Sample>& sampleTable() {
    static const RowMapper<Sample> t{
        QStringLiteral("TSample"),
        &Sample::ID,
        {column("T", &Sample::text), column("R", &Sample::real), column("I", &Sample::small),
         column("L", &Sample::large), column("D", &Sample::day), column("M", &Sample::moment),
         timestampColumn("S", &Sample::stamp)}};
    return t;
}

class RowMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(
            "Create Table TSample (ID INTEGER PRIMARY KEY AUTOINCREMENT, T TEXT, R REAL, "
            "I INTEGER, L INTEGER, D TEXT, M TEXT, S TEXT)"));
    }
    // Returns the SQL expression's result as text for the given row.
    static QString stored(const char* expression, qint64 id) {
        return DM().GetDataBySQL(
            QStringLiteral("Select %1 from TSample where ID=?").arg(QLatin1String(expression)),
            {id});
    }

    test::TempHome home;
};

}  // namespace

TEST_F(RowMapperTest, StoresEveryKindAsItsTextAndReadsItBack) {
    StatementCache statements(DM().db());
    Sample s;
    s.text = "张三 O'Brien";
    s.real = 1234.5;
    s.small = -7;
    // 9007199254740993 is 2^53+1, which a double cannot hold exactly, so an exact read-back shows
    // it went through as an integer.
    s.large = 9007199254740993;  // beyond a double's exact integers
    s.day = QDate(2024, 2, 9);
    s.moment = QDateTime(QDate(2024, 2, 9), QTime(0, 0));
    s.stamp = QDateTime(QDate(2024, 2, 9), QTime(0, 0));
    ASSERT_TRUE(sampleTable().insert(statements, s));
    ASSERT_GT(s.ID, 0);
    EXPECT_EQ(stored("D", s.ID), "2024-02-09");
    // A moment at midnight is stored as a date only.
    EXPECT_EQ(stored("M", s.ID), "2024-02-09");           // a midnight moment is a date
    EXPECT_EQ(stored("S", s.ID), "2024-02-09 00:00:00");  // a timestamp keeps its time
    EXPECT_EQ(stored("typeof(L) || ':' || L", s.ID), "integer:9007199254740993");
    EXPECT_EQ(stored("typeof(R) || ':' || typeof(I)", s.ID), "real:integer");

    // Updating the same record runs the prepared statement again; empty values
    // stay empty text, unset dates become NULL.
    s.text = QString();
    // An invalid date is stored as NULL, while the null string above is stored as empty text.
    s.day = QDate();
    s.moment = QDateTime(QDate(2024, 3, 1), QTime(9, 30, 5));
    // Because ID is set, save updates the row.
    ASSERT_TRUE(sampleTable().save(statements, s));
    EXPECT_EQ(stored("typeof(T) || ':' || typeof(D)", s.ID), "text:null");
    EXPECT_EQ(stored("M", s.ID), "2024-03-01 09:30:05");

    QList<Sample> rows;
    // Reads with the mapper's own select statement, without parameters.
    ASSERT_TRUE(sampleTable().select(DM().db(), sampleTable().selectSql(), {}, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].ID, s.ID);
    EXPECT_EQ(rows[0].text, "");
    EXPECT_EQ(rows[0].real, 1234.5);
    EXPECT_EQ(rows[0].small, -7);
    EXPECT_EQ(rows[0].large, 9007199254740993);
    EXPECT_FALSE(rows[0].day.isValid());
    EXPECT_EQ(rows[0].moment, s.moment);
    EXPECT_EQ(rows[0].stamp, s.stamp);
}

TEST_F(RowMapperTest, FailedWriteReportsAndTheNextRowStillLands) {
    ASSERT_TRUE(
        DM().ExecASQL("Create Trigger refuse Before Insert On TSample When NEW.I < 0 "
                      "Begin Select Raise(Abort, 'negative'); End"));
    StatementCache statements(DM().db());
    Sample bad;
    bad.small = -1;
    QString error;
    EXPECT_FALSE(sampleTable().insert(statements, bad, &error));
    EXPECT_TRUE(error.contains("negative")) << error.toStdString();
    // The failed insert leaves the ID unset and reports the trigger's text through error.
    EXPECT_EQ(bad.ID, -1);
    Sample good;
    good.small = 1;
    // The cached statement still works after the aborted one.
    ASSERT_TRUE(sampleTable().insert(statements, good, &error));
    EXPECT_EQ(stored("I", good.ID), "1");
}

TEST(DateText, WritesExactlyTheDigitsWithoutPaddingOrTerminator) {
    struct Case {
        QDate date;
        const char* text;
    };
    for (const Case& c :
         {Case{QDate(2024, 2, 9), "2024-02-09"}, Case{QDate(999, 12, 31), "0999-12-31"},
          Case{QDate(12345, 1, 1), "12345-01-01"}, Case{QDate(), ""}}) {
        EXPECT_EQ(dateText(c.date), c.text);
        char buffer[kMomentTextCapacity];
        // The count returned is the text length, with no terminator counted.
        EXPECT_EQ(writeDateText(buffer, c.date), int(qstrlen(c.text)));
    }
    EXPECT_EQ(momentText(QDateTime(QDate(2024, 2, 9), QTime(0, 0))), "2024-02-09 00:00:00");
    EXPECT_EQ(momentFromText("2024-02-09 07:08:09"), QDateTime(QDate(2024, 2, 9), QTime(7, 8, 9)));
    // Text with only a date is read as the start of that day.
    EXPECT_EQ(momentFromText("2024-02-09"), QDate(2024, 2, 9).startOfDay());
    // Trailing characters make the date invalid.
    EXPECT_FALSE(dateFromText("2024-02-09x").isValid());
    // A wall-clock moment keeps the date and time it was given.
    EXPECT_EQ(momentText(wallClock(QDate(2024, 2, 9), QTime(23, 59, 59))), "2024-02-09 23:59:59");
}
