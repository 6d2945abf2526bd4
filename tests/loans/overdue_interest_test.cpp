/*
 * Tests the overdue-interest run in three ways: against a table of one-line loans, over a
 * generated business, and under a killed process. For each table case, both tables are emptied,
 * storeCase stores a loan whose dates are offsets from kToday, runOverdueInterest is called for
 * each listed day, and one join reads back the line's charges, dealt flag and loan total.
 * loansOutOfStep holds the invariant the later tests check after every run: a loan's YingHTotal
 * equals the sum of PayTotal, YCGHLX and OutTimeCust over its lines. The last test copies a demo
 * database into fresh folders and compares an aggregate fingerprint before, after and during
 * interrupted runs.
 */
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "loans/demo_business.h"
#include "loans/loan_store.h"
#include "loans/overdue_interest.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Fixed run day, so every date in the table and every expected charge is reproducible; each case's
// dates are offsets from it.
const QDate kToday(2026, 6, 30);

// One loan with one schedule line, described relative to the run's day.
struct OverdueCase {
    const char* what;
    // Overdue rule selector; the table uses rules 0, 1 and 2, each with its own cases.
    int yqlxCalc;
    int llType;
    double llRate;
    double llRateYQ;
    // Length of a custom period in days, set only with UnitCustom; with 0 there the run keeps the
    // existing charge (the "custom, no length" case keeps 7).
    int stepDays;
    int dueInDays;  // the line's date minus the first run's day
    double payBJ, payLX, ghTotal, ghBJ;
    int ghStu;
    // Whether rule 0's one-off fee was already charged; "already charged" starts at 1 with 20 and
    // expects the 20 to stay, with no second fee.
    int yqDealStu;
    double ycghlx, outTimeCust;  // charges before the first run
    QList<int> runs;             // days of the runs, relative to kToday
    double expectYCGHLX, expectOutTimeCust;
    int expectYQDealStu;
};

// clang-format off
const OverdueCase kCases[] = {
    // what                 rule unit        rate  rateYQ step due  payBJ  payLX ghTotal ghBJ  ghStu         dealt yc  fee  runs    yc       fee  dealt
    // 3 % a month, rule 2, 10 days late: 3/30 × 10000 × 10 / 100; the next day 110.
    {"rule 2, ten days late",     2, UnitMonth,  2,    3,    0, -10, 10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0},    100,     0,   0},
    {"rule 2, the day after",     2, UnitMonth,  2,    3,    0, -10, 10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0, 1}, 110,     0,   0},
    // Partly repaid under rule 1: the unpaid amount, interest included, bears interest.
    {"rule 1, partly repaid",     1, UnitDay,    0.05, 0.1,  0, -10, 10000, 300,  300,  0,    PartlyRepaid, 0,    0,  0,   {0},    100,     0,   0},
    {"rule 1, two runs a day",    1, UnitDay,    0.05, 0.1,  0, -4,  1000,  0,    0,    0,    Unpaid,       0,    0,  0,   {0, 0}, 4,       0,   0},
    {"rule 1, due tomorrow",      1, UnitDay,    0.05, 0.1,  0, 1,   1000,  0,    0,    0,    Unpaid,       0,    0,  0,   {0},    0,       0,   0},
    // A custom period of 20 days at 4 %: 0.2 % a day.
    {"rule 1, custom period",     1, UnitCustom, 2,    4,    20, -5, 5000,  0,    0,    0,    Unpaid,       0,    0,  0,   {0},    50,      0,   0},
    {"rule 1, custom, no length", 1, UnitCustom, 2,    4,    0, -5,  5000,  0,    0,    0,    Unpaid,       0,    7,  0,   {0},    7,       0,   0},
    // Rule 0: one period's extra interest at the overdue rate, charged once.
    {"rule 0, fee once",          0, UnitMonth,  2,    3,    0, -40, 10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0, 5}, 0,       150, 1},
    {"rule 0, equal rates",       0, UnitMonth,  3,    3,    0, -40, 10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0},    0,       0,   0},
    {"rule 0, no normal rate",    0, UnitMonth,  0,    3,    0, -40, 10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0},    0,       0,   0},
    {"rule 0, due tomorrow",      0, UnitMonth,  2,    3,    0, 1,   10000, 300,  0,    0,    Unpaid,       0,    0,  0,   {0, 0}, 0,       0,   0},
    {"rule 0, already charged",   0, UnitMonth,  2,    3,    0, -40, 10000, 300,  0,    0,    Unpaid,       1,    0,  20,  {0},    0,       20,  1},
    // Lines moved after the day lose their charges, repaid ones too.
    {"open line in the future",   1, UnitDay,    0.05, 0.1,  0, 3,   1000,  0,    0,    0,    Unpaid,       1,    40, 5,   {0},    0,       0,   1},
    {"repaid line in the future", 1, UnitDay,    0.05, 0.1,  0, 3,   1000,  0,    1000, 1000, Repaid,       0,    40, 5,   {0},    0,       0,   0},
    {"repaid line in the past",   1, UnitDay,    0.05, 0.1,  0, -3,  1000,  0,    1000, 1000, Repaid,       0,    40, 5,   {0},    40,      5,   0},
};
// clang-format on

qint64 storeCase(const OverdueCase& c, int index) {
    // The single line falls due dueInDays from kToday, and the term runs the 30 days before it;
    // for "rule 2, ten days late" that is JDEnd and YDDate 2026-06-20 and JDStart 2026-05-21.
    LoanContract loan;
    loan.loan.BillID = QStringLiteral("D%1").arg(index);
    loan.loan.ClientID = 1;
    loan.loan.JDStart = kToday.addDays(c.dueInDays - 30);
    loan.loan.JDEnd = kToday.addDays(c.dueInDays);
    loan.loan.Total = c.payBJ;
    loan.loan.CheckStu = 1;
    loan.loan.YQLXCalc = c.yqlxCalc;
    loan.loan.LLType = c.llType;
    loan.loan.LLRate = c.llRate;
    loan.loan.LLRateYQ = c.llRateYQ;
    loan.loan.StepSays = c.stepDays;
    LoanLine l;
    l.SortIdx = 1;
    l.YDDate = kToday.addDays(c.dueInDays);
    l.PayBJ = c.payBJ;
    l.PayLX = c.payLX;
    // What the line owes before charges; for the rule 2 cases this is 10000 + 300 = 10300.
    l.PayTotal = c.payBJ + c.payLX;
    l.GHTotal = c.ghTotal;
    l.GHBJ = c.ghBJ;
    l.GHStu = c.ghStu;
    l.YQDealStu = c.yqDealStu;
    l.YCGHLX = c.ycghlx;
    l.OutTimeCust = c.outTimeCust;
    loan.lines << l;
    // The loan starts in step with its line, the same sum loansOutOfStep checks, so any later
    // mismatch comes from the run.
    loan.loan.YingHTotal = l.PayTotal + l.YCGHLX + l.OutTimeCust;
    QString error;
    LoanStore store(DM().db());
    EXPECT_TRUE(store.save(loan, &error)) << error.toStdString();
    // save is expected to fill loan.loan.ID, which the test uses to find the row again.
    return loan.loan.ID;
}

// Loans whose total differs from the sum over their lines by more than a cent.
int loansOutOfStep(Database& db) {
    QueryResult r;
    // Tolerance of a cent because totals are doubles; coalesce makes a loan with no lines sum to 0
    // rather than null.
    EXPECT_TRUE(db.select(
        QStringLiteral("Select count(*) from TDKMain m where abs(m.YingHTotal - (Select "
                       "coalesce(Sum(PayTotal+YCGHLX+OutTimeCust),0) from TDKYDDetail d where "
                       "d.MainID=m.ID)) > 0.01"),
        {}, r));
    // -1 when the query yields no row, which fails every caller's comparison with 0.
    return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
}

}  // namespace

TEST(OverdueInterest, ChargesEachRuleAsOfTheDayAndKeepsTheLoanTotalInStep) {
    test::TempHome home;
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const OverdueCase& c = kCases[i];
        SCOPED_TRACE(c.what);
        // Emptied before each case so the join below returns only the loan stored for this case.
        ASSERT_TRUE(DM().db().exec(QStringLiteral("Delete from TDKYDDetail")));
        ASSERT_TRUE(DM().db().exec(QStringLiteral("Delete from TDKMain")));
        const qint64 id = storeCase(c, i);
        // Runs are applied in order; "two runs a day" repeats day 0 and still expects 4, not 8, so
        // a second run on the same day adds nothing.
        for (int day : c.runs) {
            const OverdueRunSummary run =
                runOverdueInterest(DM().db(), kToday.addDays(day), QDateTime());
            ASSERT_TRUE(run.stored) << run.error.toStdString();
        }
        QueryResult r;
        ASSERT_TRUE(DM().db().select(
            QStringLiteral("Select d.YCGHLX, d.OutTimeCust, d.YQDealStu, m.YingHTotal, "
                           "d.PayTotal from TDKYDDetail d join TDKMain m on m.ID=d.MainID "
                           "where m.ID=?"),
            {id}, r));
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_NEAR(r.rows[0][0].toDouble(), c.expectYCGHLX, 1e-9);
        EXPECT_NEAR(r.rows[0][1].toDouble(), c.expectOutTimeCust, 1e-9);
        EXPECT_EQ(r.rows[0][2].toInt(), c.expectYQDealStu);
        // The total must equal the line's PayTotal plus the expected charges; for "rule 2, ten
        // days late" that is 10300 + 100 + 0 = 10400.
        EXPECT_NEAR(r.rows[0][3].toDouble(),
                    r.rows[0][4].toDouble() + c.expectYCGHLX + c.expectOutTimeCust, 1e-9);
    }
}

// Of the three loans, the ten-days-late line and the line due tomorrow count as overdue, while the
// repaid line does not; only the late one is charged. A run stamped with a time marks the day as
// done.
TEST(OverdueInterest, CountsOpenLinesDueUpToTomorrowAndRecordsTheRun) {
    test::TempHome home;
    const OverdueCase& late = kCases[0];
    const OverdueCase& tomorrow = kCases[4];
    const OverdueCase& repaid = kCases[14];
    storeCase(late, 1);
    storeCase(tomorrow, 2);
    storeCase(repaid, 3);
    // The count includes kCases[4], due the day after kToday, so lines due up to tomorrow are
    // counted.
    EXPECT_EQ(overdueLineCount(DM().db(), kToday), 2);
    EXPECT_TRUE(overdueRunDue(DM().db(), kToday));
    const OverdueRunSummary run =
        runOverdueInterest(DM().db(), kToday, QDateTime(kToday, QTime(8, 15)));
    EXPECT_EQ(run.overdue, 2);
    EXPECT_EQ(run.charged, 1);
    // After a stamped run, the same day is no longer due but the next day is.
    EXPECT_FALSE(overdueRunDue(DM().db(), kToday));
    EXPECT_TRUE(overdueRunDue(DM().db(), kToday.addDays(1)));
    // A second run later that same day finds nothing new to charge.
    EXPECT_EQ(runOverdueInterest(DM().db(), kToday, QDateTime(kToday, QTime(9, 0))).charged, 0);
}

// Whatever days the runs fall on, forwards or back, every loan's total stays
// the sum over its lines.
TEST(OverdueInterest, EveryLoanTotalStaysTheSumOfItsLinesOverAGeneratedBusiness) {
    test::TempHome home;
    DemoOptions options;
    options.loans = 1500;
    options.seed = 11;
    options.today = kToday;
    QString error;
    DemoSummary summary;
    // 1500 loans from a fixed seed, so the business and its dates are the same on every run.
    ASSERT_TRUE(fillDemoBusiness(options, &summary, &error)) << error.toStdString();
    // The generated data must start in step, so a later mismatch points at a run.
    ASSERT_EQ(loansOutOfStep(DM().db()), 0);
    QRandomGenerator random(5);
    for (int run = 0; run < 6; ++run) {
        // Days from 120 before to 239 after kToday (bounded excludes its upper limit), so runs
        // also move backwards and charges must come off lines that now lie after the day.
        const QDate day = kToday.addDays(int(random.bounded(-120, 240)));
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const OverdueRunSummary r = runOverdueInterest(DM().db(), day, QDateTime());
        ASSERT_TRUE(r.stored) << r.error.toStdString();
        // Each chosen day must find at least one overdue line, so the run has work to do.
        EXPECT_GT(r.overdue, 0);
        EXPECT_EQ(loansOutOfStep(DM().db()), 0);
    }
}

// A run ended by SIGKILL leaves the folder as before the run or as after it.
TEST(OverdueInterest, AKilledRunLeavesTheDatabaseAsBeforeOrAsAfter) {
    // The database key is passed to every CLI call through the environment; fingerprint opens the
    // file with the same key.
    const QStringList key{"KELVANE_DB_KEY=overdue-test-key"};
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // Builds a 20000-loan demo in the source folder; every trial copies from it.
    ASSERT_EQ(test::runCli({"demo", "--home", source, "--loans", "20000", "--today", "2026-01-31"},
                           nullptr, nullptr, key),
              0);
    // Sums of the charges, the dealt flags and the loan totals, formatted to fixed decimals; an
    // empty string if the file can't be opened or queried.
    const auto fingerprint = [](const QString& home) -> QString {
        Database db;
        QueryResult r;
        if (!db.open(home + QStringLiteral("/DB/ZYDB.dat"), "overdue-test-key",
                     Database::OpenMode::ExistingOnly) ||
            !db.select(QStringLiteral("Select (Select printf('%.6f %.6f %d', Sum(YCGHLX), "
                                      "Sum(OutTimeCust), Sum(YQDealStu)) from TDKYDDetail), "
                                      "(Select printf('%.6f', Sum(YingHTotal)) from TDKMain)"),
                       {}, r))
            return QString();
        return r.rows[0][0].toString() + u' ' + r.rows[0][1].toString();
    };
    // Copies each file of the source's DB folder except those ending in .lck into a new folder, so
    // each trial starts from the same untouched data.
    const auto copyOf = [&](const QString& name) {
        const QString target = dir.filePath(name);
        QDir().mkpath(target + QStringLiteral("/DB"));
        for (const QString& f : QDir(source + QStringLiteral("/DB")).entryList(QDir::Files))
            if (!f.endsWith(QStringLiteral(".lck")))
                QFile::copy(source + QStringLiteral("/DB/") + f,
                            target + QStringLiteral("/DB/") + f);
        return target;
    };
    const QStringList run{"overdue", "--today", "2026-12-13", "--home"};
    const QString before = fingerprint(source);
    const QString finished = copyOf(QStringLiteral("finished"));
    // A full run on its own copy gives the "after" state.
    ASSERT_EQ(test::runCli(run + QStringList{finished}, nullptr, nullptr, key), 0);
    const QString after = fingerprint(finished);
    // The run must change the fingerprint; otherwise the before-or-after check below would prove
    // nothing.
    ASSERT_NE(before, after);

    QRandomGenerator random(17);
    int killed = 0;
    for (int trial = 0; trial < 6; ++trial) {
        const QString home = copyOf(QStringLiteral("t%1").arg(trial));
        // Kills the run after a random delay between 50 and 899; the results are summed so the
        // test can demand that at least one kill landed.
        killed +=
            test::runCliKilledAfter(run + QStringList{home}, int(random.bounded(50, 900)), key);
        const QString state = fingerprint(home);
        EXPECT_TRUE(state == before || state == after) << trial << ": " << state.toStdString();
        QString out;
        // A fresh run over the interrupted copy must succeed and end in exactly the same state as
        // an uninterrupted one.
        EXPECT_EQ(test::runCli(run + QStringList{home}, &out, nullptr, key), 0) << trial;
        EXPECT_EQ(fingerprint(home), after) << trial;
    }
    EXPECT_GT(killed, 0);
}
