/*
 * Runs the command-line tool as a separate process and checks its interest, schedule and demo
 * commands. The cli helper captures the exit code, standard output and standard error. Tests
 * compare printed numbers, parse the schedule's JSON, or open the demo's database with the same
 * key to query what was generated. Well-formed requests that are refused exit 1 with a known
 * message on standard error and nothing on standard output, while malformed arguments exit 2.
 * Several tests also probe the accepted edges of dates, amounts, rates and line counts.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/database.h"
#include "frame/input_limits.h"
#include "loans/schedule.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// The result of one run; code is the process exit status.
struct CliRun {
    int code;
    QString out;
    QString err;
};

// Environment entries are given as NAME=value strings for the child process; by default none are
// added.
CliRun cli(const QStringList& args, const QStringList& env = {}) {
    CliRun r;
    r.code = test::runCli(args, &r.out, &r.err, env);
    return r;
}

// A request with unit 1 on 3000 at rate 2 from 2024-01-01; only the end date varies.
QStringList interestArgs(const QString& end) {
    return {"interest",   "--unit", "1", "--principal", "3000", "--start",
            "2024-01-01", "--end",  end, "--rate",      "2"};
}

// A request with unit 1 on 3000 at rate 2 from 2024-01-10 to 2024-04-10. Only the method varies,
// and callers append further options to the returned list.
QStringList scheduleArgs(const QString& method) {
    return {"schedule", "--method", method,   "--start", "2024-01-10", "--end", "2024-04-10",
            "--amount", "3000",     "--unit", "1",       "--rate",     "2"};
}

}  // namespace

TEST(LoansCli, InterestOfOnePeriod) {
    // Compared within 1e-9 because the value is printed as text and parsed back.
    CliRun r = cli(interestArgs("2024-01-27"));  // 26 days
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NEAR(r.out.trimmed().toDouble(), 52, 1e-9);
    // Two months at 60 each, which is 2 percent of 3000, print as 120.
    EXPECT_EQ(cli(interestArgs("2024-02-15")).out.trimmed(), "120");  // 45 days: two months

    // For the same one-day request, the --line-editor flag changes the printed interest from 80 to
    // 100.
    r = cli({"interest", "--unit", "0", "--principal", "8000", "--start", "2024-01-01", "--end",
             "2024-01-02", "--rate", "1", "--basis", "1", "--line-editor"});
    EXPECT_EQ(r.out.trimmed(), "100");  // tiered without the cap of the editor version
    r = cli({"interest", "--unit", "0", "--principal", "8000", "--start", "2024-01-01", "--end",
             "2024-01-02", "--rate", "1", "--basis", "1"});
    EXPECT_EQ(r.out.trimmed(), "80");
}

TEST(LoansCli, InterestRefusesAndRejectsWithItsExitCodes) {
    // Unit 6 parses but is refused, so it exits 1 with the refusal text rather than 2.
    CliRun r = cli({"interest", "--unit", "6", "--principal", "1", "--start", "2024-01-01", "--end",
                    "2024-02-01", "--rate", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), kNoCustomPeriod);
    // Each case is a parse problem: missing options, an impossible calendar date, a basis or unit
    // out of range, or an unknown flag. All of them exit 2, with usage or an option name on
    // standard error.
    for (const QStringList& bad :
         {QStringList{"interest", "--unit", "1"}, interestArgs("2024-02-30"),
          interestArgs("2024-02-01") << "--basis"
                                     << "3",
          interestArgs("2024-02-01") << "--unit"
                                     << "7",
          interestArgs("2024-02-01") << "--bogus"}) {
        r = cli(bad);
        EXPECT_EQ(r.code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage") || r.err.contains("--")) << r.err.toStdString();
    }
}

TEST(LoansCli, ScheduleWorkedExampleToTheCentAndDay) {
    // Four lines for the three months, one on each monthly date including the start. The last line
    // carries no interest and counts no days, and each PayTotal is its principal plus its
    // interest.
    const CliRun r = cli(scheduleArgs("equal-principal-advance"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(doc["end"].toString(), "2024-04-10");
    // An empty notices array means the request raised no warning.
    EXPECT_TRUE(doc["notices"].toArray().isEmpty());
    const QJsonArray lines = doc["lines"].toArray();
    ASSERT_EQ(lines.size(), 4);
    const char* dates[] = {"2024-01-10", "2024-02-10", "2024-03-10", "2024-04-10"};
    const double lx[] = {60, 60, 40, 0};
    const int days[] = {30, 31, 29, 0};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject l = lines[i].toObject();
        EXPECT_EQ(l["SortIdx"].toInt(), i + 1);
        EXPECT_EQ(l["YDDate"].toString(), dates[i]);
        EXPECT_DOUBLE_EQ(l["PayLX"].toDouble(), lx[i]);
        EXPECT_EQ(l["JXDays"].toInt(), days[i]);
        EXPECT_DOUBLE_EQ(l["PayTotal"].toDouble(), l["PayBJ"].toDouble() + lx[i]);
    }

    // Equal instalments with the count given; a later end date is pushed out.
    const CliRun a = cli(scheduleArgs("annuity") << "--count"
                                                 << "4");
    const QJsonObject annuity = QJsonDocument::fromJson(a.out.toUtf8()).object();
    // Four monthly annuity lines from 2024-01-10 need an end later than the requested 2024-04-10,
    // so the printed end moves to 2024-05-09.
    EXPECT_EQ(annuity["end"].toString(), "2024-05-09");
    EXPECT_EQ(annuity["lines"].toArray().size(), 4);

    const CliRun y = cli({"schedule", "--method", "once", "--start", "2024-01-10", "--end",
                          "2024-11-05", "--amount", "36500", "--unit", "3", "--rate", "12"});
    EXPECT_EQ(y.code, 0);
    const QJsonObject year = QJsonDocument::fromJson(y.out.toUtf8()).object();
    // A once schedule under a year with unit 3 still succeeds with exit 0, and the shortfall is
    // reported as the first notice.
    EXPECT_EQ(year["notices"].toArray().first().toString(), kShorterThanYear);
}

TEST(LoansCli, ScheduleRefusalsExitOneBadArgumentsTwo) {
    struct Case {
        QStringList args;
        QString message;
    };
    // Each case is valid syntax but a request the schedule will not build. Its exact message is
    // compared after trimming the trailing newline.
    const Case refused[] = {
        {{"schedule", "--method", "once", "--start", "2024-01-10", "--end", "2024-01-30",
          "--amount", "3000", "--unit", "1", "--rate", "2"},
         kShorterThanMonth},
        {scheduleArgs("annuity") << "--basis"
                                 << "1",
         kAnnuityNotTiered},
        {scheduleArgs("equal-principal") << "--unit"
                                         << "6",
         kNoCustomPeriod},
        {scheduleArgs("equal-principal") << "--period-unit"
                                         << "6",
         kNoCustomPeriod},
        {scheduleArgs("equal-principal") << "--count"
                                         << "0",
         kNoPeriodCount},
    };
    for (const Case& c : refused) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed(), c.message);
        EXPECT_TRUE(r.out.isEmpty());
    }
    // An unknown method, an option the method does not take, a non-numeric count and missing
    // required options are argument errors, exit 2.
    for (const QStringList& bad : {scheduleArgs("weekly"),
                                   scheduleArgs("annuity") << "--period-unit"
                                                           << "2",
                                   scheduleArgs("once") << "--count"
                                                        << "x",
                                   QStringList{"schedule", "--method", "once"}}) {
        EXPECT_EQ(cli(bad).code, 2) << bad.join(' ').toStdString();
    }
}

// The demo: the same seed and day make the same business; it has loans of every
// unit, lines in every state, overdue lines, settled loans, and every schedule
// covers its principal with the loan's totals matching its lines.
TEST(LoansCli, DemoIsReproducibleAndRealistic) {
    // Three separate homes are used: two built from seed 7 and one from seed 8. The database key
    // comes from the environment and is reused below to open the files.
    QTemporaryDir dir;
    const QStringList env{"KELVANE_DB_KEY=demo-test-key"};
    const QString first = dir.filePath("a"), second = dir.filePath("b"), other = dir.filePath("c");
    const QStringList common{"--loans", "400", "--today", "2026-06-30"};
    CliRun r = cli(QStringList{"demo", "--home", first, "--seed", "7"} + common, env);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("400 loans"));
    ASSERT_EQ(cli(QStringList{"demo", "--home", second, "--seed", "7"} + common, env).code, 0);
    ASSERT_EQ(cli(QStringList{"demo", "--home", other, "--seed", "8"} + common, env).code, 0);
    // A filled folder is not filled twice.
    r = cli(QStringList{"demo", "--home", first, "--seed", "7"} + common, env);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_EQ(cli({"demo", "--home", first}, env).code, 2);

    // Flattens every value of five tables, ordered by ID, into one string so that two databases
    // can be compared whole. ExistingOnly stops the open from creating a missing file.
    auto dump = [](const QString& home) {
        Database db;
        EXPECT_TRUE(
            db.open(home + "/DB/ZYDB.dat", "demo-test-key", Database::OpenMode::ExistingOnly));
        QString text;
        for (const char* sql :
             {"Select * from TDKMain Order by ID", "Select * from TDKYDDetail Order by ID",
              "Select * from TBuy Order by ID", "Select * from TEmployee Order by ID",
              "Select * from TBankDetail Order by ID"}) {
            QueryResult rows;
            EXPECT_TRUE(db.select(sql, {}, rows));
            for (const QVariantList& row : rows.rows)
                for (const QVariant& v : row)
                    text += v.toString() + '|';
        }
        return text;
    };
    const QString a = dump(first);
    EXPECT_EQ(a, dump(second));
    EXPECT_NE(a, dump(other));

    Database db;
    ASSERT_TRUE(db.open(first + "/DB/ZYDB.dat", "demo-test-key", Database::OpenMode::ExistingOnly));
    auto value = [&](const char* sql) {
        QueryResult rows;
        EXPECT_TRUE(db.select(sql, {}, rows)) << sql;
        return rows.rows.isEmpty() ? QString() : rows.rows[0][0].toString();
    };
    // The data must show variety: seven loan types and three line statuses, unpaid lines already
    // due before the business day, settled and unchecked loans, and lines due after that day. No
    // repayment may be dated later than that day.
    EXPECT_EQ(value("Select count(distinct LLType) from TDKMain"), "7");
    EXPECT_EQ(value("Select count(distinct GHStu) from TDKYDDetail"), "3");
    EXPECT_NE(value("Select count(*) from TDKYDDetail where GHStu=0 and YDDate<'2026-06-30'"), "0");
    EXPECT_NE(value("Select count(*) from TDKMain where FinStu=1"), "0");
    EXPECT_NE(value("Select count(*) from TDKMain where CheckStu=0"), "0");
    EXPECT_NE(value("Select count(*) from TDKYDDetail where YDDate>'2026-06-30'"), "0");
    EXPECT_EQ(
        value("Select count(*) from TDKYDDetail where GHStu=1 and GHDate>'2026-06-30 23:59:59'"),
        "0");
    // Totals are stored rounded to cents; every loan's last line leaves less than a cent of
    // principal unscheduled.
    EXPECT_EQ(value("Select count(*) from TDKMain m where (Select BJLift-PayBJ from TDKYDDetail "
                    "where MainID=m.ID Order by ID desc limit 1) >= 0.01"),
              "0");
    // Stored totals are rounded to cents, so they may differ from the exact line sum by up to half
    // a cent; 0.00501 leaves room for floating-point error.
    EXPECT_EQ(
        value("Select count(*) from TDKMain m where abs(YingHTotal - (Select "
              "Sum(PayTotal+YCGHLX+OutTimeCust) from TDKYDDetail where MainID=m.ID)) > 0.00501"),
        "0");
    // A settled loan may only have lines with status 1, and every loan's client must exist in
    // TBuy.
    EXPECT_EQ(value("Select count(*) from TDKMain m where FinStu=1 and exists (Select 1 from "
                    "TDKYDDetail where MainID=m.ID and GHStu<>1)"),
              "0");
    EXPECT_EQ(value("Select count(*) from TDKMain m where ClientID not in (Select ID from TBuy)"),
              "0");
    // The demo database must also carry the index on MainID and YDDate.
    EXPECT_EQ(value("Select count(*) from sqlite_master where name='ix_TDKYDDetail_MainID_YDDate'"),
              "1");
    // Accounts opened with capital through the ledger: balances agree with movements.
    EXPECT_EQ(value("Select count(*) from TBankTotal t where Total > 0 and Total = (Select "
                    "Sum(IncomeTotal - OutTotal) from TBankDetail where BankID=t.BankID)"),
              "4");
    // The account history: every payout, repayment, financing receipt and payment
    // once, in the order it happened, each balance following on the one before and
    // never below zero.
    EXPECT_EQ(value("Select (Select count(*) from TBankDetail where BillType=1) - (Select "
                    "count(*) from TDKMain where CheckStu=1 and WasteStu=0)"),
              "0");
    EXPECT_EQ(value("Select (Select count(*) from TBankDetail where BillType=2) - (Select "
                    "count(*) from TDKYDDetail where GHTotal>0)"),
              "0");
    EXPECT_EQ(value("Select (Select count(*) from TBankDetail where BillType=3) - (Select "
                    "count(*) from TRZMain where CheckStu=1 and WasteStu=0)"),
              "0");
    EXPECT_EQ(value("Select (Select count(*) from TBankDetail where BillType=4) - (Select "
                    "count(*) from TRZDetail where GHTotal>0)"),
              "0");
    // At least one type-4 movement must exist, so the matching check above is not met by zero
    // against zero.
    EXPECT_NE(value("Select count(*) from TBankDetail where BillType=4"), "0");
    // For each movement, PreTotal must equal the Total of the previous movement on the same
    // account by ID, or 0 for the first. Total may not be negative, and OcrTime may not go
    // backwards.
    EXPECT_EQ(value("Select count(*) from TBankDetail a where abs(PreTotal - coalesce((Select "
                    "Total from TBankDetail b where b.BankID=a.BankID and b.ID<a.ID Order by "
                    "b.ID desc limit 1), 0)) > 1e-6 or Total < 0 or OcrTime < coalesce((Select "
                    "OcrTime from TBankDetail b where b.BankID=a.BankID and b.ID<a.ID Order by "
                    "b.ID desc limit 1), '')"),
              "0");
    // No movement is dated after the business day, and all employees share one TypeCode.
    EXPECT_EQ(value("Select count(*) from TBankDetail where OcrTime > '2026-06-30 23:59:59'"), "0");
    EXPECT_EQ(value("Select count(distinct TypeCode) from TEmployee"), "1");
}

// Dates, amounts and rates outside the system's range, and schedules too long or
// reaching past 9999, are refused with a message and exit 1; nothing is printed.
TEST(LoansCli, OutOfRangeInputIsRefused) {
    // Builds a schedule request on 3000 at rate 2 with the given method, dates and unit; extra
    // options are appended after these defaults.
    const auto schedule = [](const QString& method, const QString& start, const QString& end,
                             const QString& unit, const QStringList& extra = {}) {
        return QStringList{"schedule", "--method", method,   "--start", start,    "--end", end,
                           "--amount", "3000",     "--unit", unit,      "--rate", "2"} +
               extra;
    };
    struct Case {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {interestArgs("2024-02-01") << "--rate"
                                    << "1e30",
         kRateOutOfRange},
        {{"interest", "--unit", "1", "--principal", "1e308", "--start", "2024-01-01", "--end",
          "2024-02-01", "--rate", "1e308"},
         kAmountOutOfRange},
        {interestArgs("2024-02-01") << "--principal"
                                    << "-5",
         kAmountOutOfRange},
        {{"interest", "--unit", "1", "--principal", "3000", "--start", "0001-01-01", "--end",
          "2024-02-01", "--rate", "2"},
         kDateOutOfRange},
        {scheduleArgs("equal-principal") << "--rate"
                                         << "1e30",
         kRateOutOfRange},
        {scheduleArgs("annuity") << "--amount"
                                 << "1e13",
         kAmountOutOfRange},
        {schedule("once", "1899-12-31", "2024-01-01", "1"), kDateOutOfRange},
        {schedule("equal-principal", "0001-01-01", "9999-12-31", "0"), kDateOutOfRange},
        // The proposed count of a daily loan over eight thousand years, and a count given.
        {schedule("equal-principal", "1900-01-01", "9999-12-31", "0"), kTooManyLines},
        {schedule("periodic-interest", "2024-01-10", "2024-04-10", "0", {"--count", "3661"}),
         kTooManyLines},
        {schedule("equal-principal", "2024-01-10", "2024-04-10", "3", {"--count", "999999"}),
         kTooManyLines},
        // Due dates stepping past the last storable day.
        {schedule("equal-principal", "9999-01-10", "9999-12-10", "1", {"--count", "24"}),
         kBeyondLatestDate},
        {schedule("periodic-interest-advance", "9999-10-01", "9999-12-31", "2"), kBeyondLatestDate},
        // Interest that overflows: 999 percent a day compounded over fifty years.
        {schedule("annuity", "2024-01-10", "2074-01-10", "0",
                  {"--rate", "999", "--count", "600", "--amount", "999999999999"}),
         kNotFiniteResult},
    };
    // For every case the refusal text must appear within standard error, with exit 1 and nothing
    // on standard output. The output is cut to 200 characters in the failure message.
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.left(200).toStdString();
    }
    // The edges themselves are taken.
    const CliRun edge = cli(schedule("once", "1900-01-01", "9999-12-31", "3",
                                     {"--rate", "999.99999", "--amount", "999999999999.99"}));
    // 1900-01-01 to 9999-12-31 with rate 999.99999 and amount 999999999999.99 is accepted, and no
    // infinity or NaN reaches the output. By contrast, 1899-12-31 and 1e13 were refused above.
    EXPECT_EQ(edge.code, 0) << edge.err.toStdString();
    EXPECT_FALSE(edge.out.contains("inf") || edge.out.contains("nan"));
    // A daily schedule of 3660 lines is accepted while 3661 was refused above, so 3660 is the
    // longest count taken.
    const CliRun longest =
        cli(schedule("equal-principal", "2024-01-01", "2034-01-08", "0", {"--count", "3660"}));
    EXPECT_EQ(longest.code, 0) << longest.err.toStdString();
}

TEST(LoansCli, DemoRefusesABusinessDayWithoutRoomForItsLoans) {
    QTemporaryDir dir;
    // Each business day leaves no room for the demo's loans. The run exits 1 with a message naming
    // --today, and no database file exists afterwards in that day's own home folder.
    for (const char* today : {"9999-12-31", "0001-01-01", "1901-06-30"}) {
        const QString home = dir.filePath(today);
        const CliRun r = cli({"demo", "--home", home, "--loans", "20", "--today", today},
                             {"KELVANE_DB_KEY=demo-test-key"});
        EXPECT_EQ(r.code, 1) << today;
        EXPECT_TRUE(r.err.contains("--today")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(home + "/DB/ZYDB.dat")) << today;
    }
}
