/*
 * Tests the maintenance routines: clearing chosen groups of tables, the consistency check, and the
 * automatic daily backup. Each test works in its own temporary program folder, made by
 * test::TempHome or test::DemoShop. It reads data either through DM() or through a second Database
 * opened on the folder's database file. The clearing test seeds one row in every listed table and
 * counts rows afterwards. The check test tampers with a demo business and compares the findings.
 * The backup tests pass fixed dates to dailyBackupDue, writeDailyBackup and startDailyBackup so
 * that archive names are predictable.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "maintenance/daily_backup.h"
#include "maintenance/data_check.h"
#include "maintenance/data_clearing.h"
#include "maintenance_fixture.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Tables expected to be empty only in the "everything" case below, where all three groups are
// chosen.
const QStringList kBaseTables = {"TBuyLinker", "TBuy",       "TClientFJ",   "TProvider",
                                 "TBankTZ",    "TBankTotal", "TBankDetail", "TBank",
                                 "TEmployee",  "TEmpClass"};
const QStringList kLoanTables = {"TDKFJ", "TDKYDDetail", "TDKMain", "TDKDSFProv", "TDKJKDBRInfo"};
const QStringList kFinancingTables = {"TRZDetail", "TRZMain", "TXJDetail"};
// Tables that must still hold their seeded row after every case.
const QStringList kKeptTables = {"TContractModel", "TXYClassBase", "TXYStandard", "TXYClassPJ",
                                 "TProviderClass"};

// Row count of a table; the count comes back as text and is converted here.
int rows(const QString& table) {
    return DM().GetDataBySQL(QStringLiteral("Select count(*) from %1").arg(table)).toInt();
}

}  // namespace

// Each box clears its group's tables and no other; the parameters, the
// templates and the credit tables always stay.
TEST(DataClearing, EachGroupClearsItsTablesOnly) {
    // One clearing choice: the three ClearGroups flags in declaration order, and the tables
    // expected to be empty afterwards; every other listed table must keep its one row.
    struct Case {
        const char* what;
        ClearGroups groups;
        QStringList cleared;
    };
    const QList<Case> cases = {
        {"loans only", {false, true, false}, kLoanTables},
        {"financing only", {false, false, true}, kFinancingTables},
        {"everything", {true, true, true}, kBaseTables + kLoanTables + kFinancingTables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so rows seeded for one case never reach the next.
        test::TempHome home;
        // TPara is counted but never seeded, so an unchanged count shows that the clear left the
        // parameters alone; the later check for "1" also pins the single parameter row of a fresh
        // folder.
        const QString paraBefore = DM().GetDataBySQL(QStringLiteral("Select count(*) from TPara"));
        // The kept tables are seeded too, with ID 7 everywhere, so a clear that reaches too far
        // shows up as 0 where 1 is expected.
        for (const QString& t : kBaseTables + kLoanTables + kFinancingTables + kKeptTables)
            ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into %1 (ID) values (7)").arg(t)))
                << t.toStdString();
        // Clears through DM()'s own connection; false means the clear failed.
        ASSERT_TRUE(clearDataGroups(DM().db(), c.groups));
        for (const QString& t : kBaseTables + kLoanTables + kFinancingTables + kKeptTables)
            EXPECT_EQ(rows(t), c.cleared.contains(t) ? 0 : 1) << t.toStdString();
        EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TPara")), paraBefore);
        EXPECT_EQ(paraBefore, "1");
    }
}

// The check finds nothing in a consistent business, and names the loan, the
// financing contract and the account whose totals were tampered with.
TEST(DataCheck, FindsTamperedTotalsAndNothingElse) {
    // A demo business with 60 loans, built by running the command-line program's demo command in a
    // temporary folder.
    const test::DemoShop shop(60);
    ASSERT_TRUE(shop.made);
    const QString& home = shop.home;
    const QStringList& env = shop.env;
    const QTemporaryDir& dir = shop.dir;
    QString out, err;
    // On the untouched demo, the check command exits with 0 and prints nothing but "ok".
    EXPECT_EQ(test::runCli({"check", "--home", home}, &out, &err, env), 0) << out.toStdString();
    EXPECT_EQ(out.trimmed(), "ok");

    // A second connection to the same file, opened only if the file already exists, used to change
    // data without going through the program.
    Database db;
    ASSERT_TRUE(db.open(home + "DB/ZYDB.dat", "pwvx26193517", Database::OpenMode::ExistingOnly));
    // Account 900 gets a total of 50 while its detail row says 40; the check must report both
    // amounts to two decimals.
    ASSERT_TRUE(db.exec(QStringLiteral("Insert into TBank (ID, BankName) values (900, 'x')")));
    ASSERT_TRUE(db.exec(QStringLiteral("Insert into TBankTotal (BankID, Total) values (900, 50)")));
    ASSERT_TRUE(
        db.exec(QStringLiteral("Insert into TBankDetail (BankID, Total) values (900, 40)")));
    // A line of the first loan changed behind its back, by 2 cents.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "Update TDKYDDetail set OutTimeCust=COALESCE(OutTimeCust,0)+0.02 where ID=(Select Min(ID) "
        "from TDKYDDetail where MainID=(Select Min(ID) from TDKMain))")));
    // The principal paid back on the first financing contract, a yuan too much.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "Update TRZMain set YiHTotal=YiHTotal+1 where ID=(Select Min(ID) from TRZMain)")));
    // BillID of the row with the lowest ID, or empty when the query returns no row; the tampering
    // above targeted the lowest IDs, so this names the loan and the contract expected in the
    // findings.
    const auto first = [&](const char* table) {
        QueryResult r;
        db.select(QStringLiteral("Select BillID from %1 order by ID limit 1").arg(table), {}, r);
        return r.rows.value(0).value(0).toString();
    };
    // Findings are ordered loan, financing, account; exactly three means the untouched rows
    // produced none.
    const QStringList findings = checkDatabase(db);
    ASSERT_EQ(findings.size(), 3) << findings.join('\n').toStdString();
    EXPECT_TRUE(findings[0].startsWith("loan " + first("TDKMain"))) << findings[0].toStdString();
    EXPECT_TRUE(findings[1].startsWith("financing " + first("TRZMain") + ": YiHTotal"))
        << findings[1].toStdString();
    EXPECT_TRUE(
        findings[2].contains("account 900: balance 50.00 but its latest movement says 40.00"));
    // Closed before the command runs on the same file; the exit code then turns to 1, with one
    // output line per finding.
    db.close();
    EXPECT_EQ(test::runCli({"check", "--home", home}, &out, &err, env), 1);
    EXPECT_EQ(out.trimmed().split('\n').size(), 3);
    // A folder that does not exist is also an error, not an empty "ok".
    EXPECT_EQ(test::runCli({"check", "--home", dir.filePath("nowhere")}, &out, &err, env), 1);
}

// One automatic backup a day; the oldest beyond the count go, other backups stay.
TEST(DailyBackup, KeepsTheNewestAutomaticBackupsOnly) {
    test::TempHome home;
    const QByteArray key = Settings::databaseKey();
    // Automatic archives are named Auto-yyyyMMdd.JDBK, so this date gives Auto-20260301 and the
    // following days.
    const QDate first(2026, 3, 1);
    QDir().mkpath(home.file("Bak"));
    // A backup not named Auto-…: pruning must leave it in place.
    QFile own(home.file("Bak") + "/20260101.JDBK");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    // A count of 0 means no automatic backup is ever due, even when none has been taken yet.
    EXPECT_FALSE(dailyBackupDue(home.path(), first, 0));
    // Five days with a count of 3: each day a backup is due until it is written, and after the
    // fifth day only March 3 to 5 remain; QDir::Name sorts the digit-named file first.
    for (int day = 0; day < 5; ++day) {
        const QDate today = first.addDays(day);
        ASSERT_TRUE(dailyBackupDue(home.path(), today, 3));
        QString error;
        ASSERT_TRUE(writeDailyBackup(home.path(), key, today, 3, &error)) << error.toStdString();
        EXPECT_FALSE(dailyBackupDue(home.path(), today, 3));
    }
    EXPECT_EQ(QDir(home.file("Bak")).entryList({"*.JDBK"}, QDir::Files, QDir::Name),
              QStringList({"20260101.JDBK", "Auto-20260303.JDBK", "Auto-20260304.JDBK",
                           "Auto-20260305.JDBK"}));
    // The newest archive holds the database under the entry name ZYDB.dat.
    EXPECT_FALSE(
        test::zipEntry(dailyBackupPath(home.path(), first.addDays(4)), "ZYDB.dat").isEmpty());
}

// A backup that meets a writer waits for it instead of failing or copying half.
TEST(DailyBackup, WaitsForAWriterToFinish) {
    test::TempHome home;
    const QByteArray key = Settings::databaseKey();
    Database writer;
    ASSERT_TRUE(writer.open(home.file("DB/ZYDB.dat"), key, Database::OpenMode::ExistingOnly));
    // The exclusive transaction locks the database, so the backup cannot take its copy until
    // COMMIT.
    ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(writer.exec(QStringLiteral("Insert into TBuy (Name) values ('写入中')")));
    // Returns at once with a QFuture; the backup runs on another thread.
    QFuture<bool> backup = startDailyBackup(home.path(), key, QDate(2026, 4, 1), 3);
    // After half a second under the lock the backup must still be waiting, not finished with a
    // failure.
    QThread::msleep(500);
    EXPECT_FALSE(backup.isFinished());
    ASSERT_TRUE(writer.exec(QStringLiteral("COMMIT")));
    // result() blocks until the backup ends; true means it went through once the lock was
    // released.
    EXPECT_TRUE(backup.result());
    // The archived database is unpacked to a plain file and opened with the same key; the
    // committed row must be in it, which shows the copy was taken after COMMIT and not halfway.
    const QString copy = home.file("Bak") + "/copy.dat";
    ASSERT_TRUE(test::writeBytes(
        copy, test::zipEntry(dailyBackupPath(home.path(), QDate(2026, 4, 1)), "ZYDB.dat")));
    Database restored;
    QueryResult r;
    ASSERT_TRUE(restored.open(copy, key, Database::OpenMode::ExistingOnly));
    ASSERT_TRUE(restored.select(QStringLiteral("Select Name from TBuy"), {}, r));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "写入中");
}
