/*
 * Exercises backup archives and their restore on a temporary program folder with DB and Bak
 * subfolders. Backups are taken both through writeBackupArchive on the data module's open database
 * and through the command-line tool on a demo folder. Restores go through restoreBackupArchive or
 * the tool, and finishInterruptedRestore settles whatever a killed restore left in RestoreStage.
 * Each test closes the data module before restoring. Results are read back from the database, the
 * layout file and the attachments, and folder fingerprints show that refused or killed runs leave
 * DB unchanged.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "maintenance/archive_restore.h"
#include "maintenance/backup_archive.h"
#include "maintenance_fixture.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Reads borrower names in ID order, joined by commas; a failure to open or query gives an empty
// string, which matches no expected name.
QString borrowerNames(const QString& database) {
    QStringList names;
    QueryResult r;
    Database db;
    if (db.open(database, Settings::databaseKey(), Database::OpenMode::ExistingOnly) &&
        db.select(QStringLiteral("Select Name from TBuy order by ID"), {}, r))
        for (const QVariantList& row : r.rows)
            names << row.value(0).toString();
    return names.join(u',');
}

void writeBytesOk(const QString& path, const QByteArray& bytes) {
    // A failed ASSERT here ends only this helper, so the test goes on and the failure is still
    // reported.
    ASSERT_TRUE(test::writeBytes(path, bytes)) << path.toStdString();
}

QStringList savedCopies(const QString& home) {
    // Subfolders of Bak whose names start with DB-.
    return QDir(home + "Bak").entryList({QStringLiteral("DB-*")}, QDir::Dirs);
}

// A folder with one borrower and a saved layout, backed up while its database is open.
struct BackedUpHome {
    test::TempHome home;
    // The archive sits in the folder's own Bak.
    QString archive = home.file("Bak") + "/taken.JDBK";

    // One borrower, a grid layout file and an attachment, so a restore can be checked on the
    // database and on plain files.
    BackedUpHome() {
        EXPECT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TBuy (Name) values ('甲')")));
        writeBytesOk(home.file("DB") + "/DBGridEh1.Txt", "BillID\t120\r\n");
        QDir().mkpath(home.file("DB") + "/Attach");
        writeBytesOk(home.file("DB") + "/Attach/1.jpg", "picture");
        QString error;
        // Written while DM() holds the database open.
        EXPECT_TRUE(
            writeBackupArchive(DM().db(), home.path(), archive, Settings::databaseKey(), &error))
            << error.toStdString();
    }
};

}  // namespace

// A backup taken while the workstation works, the data changed, the backup
// restored: the change is gone, the changed data waits in Bak.
TEST(BackupRestore, RestoringABackupUndoesLaterChangesAndKeepsThemInBak) {
    BackedUpHome f;
    const QString home = f.home.path();
    // Changes made after the backup: a second borrower, a new layout width, and the attachment
    // removed.
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TBuy (Name) values ('乙')")));
    writeBytesOk(home + "DB/DBGridEh1.Txt", "BillID\t300\r\n");
    QFile::remove(home + "DB/Attach/1.jpg");

    // The data module is closed before the restore replaces its database.
    DM().close();
    RestoreFailure failure;
    QString saved;
    // saved receives the folder where the replaced data was kept.
    ASSERT_TRUE(restoreBackupArchive(home, f.archive, Settings::databaseKey(), &failure, &saved))
        << restoreFailureText(failure).toStdString() << failure.detail.toStdString();
    EXPECT_EQ(borrowerNames(home + "DB/ZYDB.dat"), "甲");
    EXPECT_EQ(test::readBytes(home + "DB/DBGridEh1.Txt"), "BillID\t120\r\n");
    EXPECT_EQ(test::readBytes(home + "DB/Attach/1.jpg"), "picture");
    // The replaced data, with both borrowers and the later layout, is kept under saved.
    EXPECT_EQ(borrowerNames(saved + "/ZYDB.dat"), "甲,乙");
    EXPECT_EQ(test::readBytes(saved + "/DBGridEh1.Txt"), "BillID\t300\r\n");
    EXPECT_FALSE(QFileInfo::exists(home + "RestoreStage"));
    StoreFailure reopened;
    // The restored folder opens again as the data store.
    EXPECT_TRUE(DM().DataModuleCreate(home, &reopened));
}

// Every bad archive is refused with its reason before anything in DB changes.
TEST(BackupRestore, ABadArchiveIsRefusedAndChangesNothing) {
    BackedUpHome f;
    const QString home = f.home.path();
    // The archived database, reused as the database entry of several bad archives.
    const QByteArray goodDb = test::zipEntry(f.archive, "ZYDB.dat");
    ASSERT_FALSE(goodDb.isEmpty());
    const QByteArray goodZip = test::readBytes(f.archive);

    // A database of this program under another key.
    const QString foreign = home + "Bak/foreign.dat";
    {
        Database db;
        ASSERT_TRUE(db.open(foreign, "another key 1234", Database::OpenMode::CreateIfMissing));
        ASSERT_TRUE(db.exec(QStringLiteral("Create table TBuy (ID integer)")));
        ASSERT_TRUE(db.setUserVersion(1));
    }
    QByteArray damagedDb = goodDb;
    // Inverts the 1000 bytes that end 1000 before the file's end, leaving its start intact.
    for (qsizetype i = damagedDb.size() - 2000; i < damagedDb.size() - 1000; ++i)
        damagedDb[i] = char(~damagedDb[i]);

    struct Case {
        const char* what;
        QList<test::ZipEntry> entries;  // empty: the raw bytes below
        QByteArray raw;
        RestoreProblem expected;
    };
    // Entries that step out of the target folder, name an absolute or drive path, or are symbolic
    // links are refused as UnsafeEntry, and none of them is written out. The remaining cases cover
    // unreadable archives, a missing database, a wrong key and a damaged database.
    const QList<Case> cases = {
        {"parent step",
         {{"ZYDB.dat", goodDb}, {"../evil.txt", "x"}},
         {},
         RestoreProblem::UnsafeEntry},
        {"nested parent step",
         {{"ZYDB.dat", goodDb}, {"RPT/../../evil.txt", "x"}},
         {},
         RestoreProblem::UnsafeEntry},
        {"absolute path",
         {{"ZYDB.dat", goodDb}, {"/tmp/evil.txt", "x"}},
         {},
         RestoreProblem::UnsafeEntry},
        {"drive path",
         {{"ZYDB.dat", goodDb}, {"C:\\evil.txt", "x"}},
         {},
         RestoreProblem::UnsafeEntry},
        {"symbolic link",
         {{"ZYDB.dat", goodDb}, {"Attach", "/etc", true}},
         {},
         RestoreProblem::UnsafeEntry},
        {"truncated archive", {}, goodZip.left(goodZip.size() / 2), RestoreProblem::Unreadable},
        {"not an archive", {}, "plain text", RestoreProblem::Unreadable},
        {"no database", {{"DBGridEh1.Txt", "BillID\t1\r\n"}}, {}, RestoreProblem::NoDatabase},
        {"another key", {{"ZYDB.dat", test::readBytes(foreign)}}, {}, RestoreProblem::WrongKey},
        {"damaged database", {{"ZYDB.dat", damagedDb}}, {}, RestoreProblem::Damaged},
    };
    // Closed before the fingerprint is taken, so every case is compared with the same DB.
    DM().close();
    const auto before = test::folderFingerprint(home + "DB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = home + "Bak/bad.JDBK";
        // Each case writes its own archive at the same path.
        QFile::remove(archive);
        if (c.entries.isEmpty())
            writeBytesOk(archive, c.raw);
        else
            ASSERT_TRUE(test::writeZip(archive, c.entries));
        RestoreFailure failure;
        EXPECT_FALSE(restoreBackupArchive(home, archive, Settings::databaseKey(), &failure));
        EXPECT_EQ(failure.problem, c.expected) << failure.detail.toStdString();
        // dataUnchanged must hold for each problem, and the text must carry the fixed phrase
        // checked below.
        EXPECT_TRUE(failure.dataUnchanged());
        EXPECT_TRUE(restoreFailureText(failure).contains("现有数据没有改变"));
        EXPECT_EQ(test::folderFingerprint(home + "DB"), before);
        EXPECT_FALSE(QFileInfo::exists(home + "RestoreStage"));
        // Neither the home folder nor the absolute path received the stray entry.
        EXPECT_FALSE(QFileInfo::exists(home + "evil.txt"));
        EXPECT_FALSE(QFileInfo::exists("/tmp/evil.txt"));
        // A refused restore keeps no copy of the data in Bak.
        EXPECT_TRUE(savedCopies(home).isEmpty());
    }
}

// Kills at any moment of a restore leave a folder whose database opens and
// checks out; the next holder of the folder finishes or drops the restore, so
// the data is then wholly the old or wholly the restored.
TEST(BackupRestore, AKilledRestoreLeavesAUsableFolder) {
    // A demo folder for the command-line tool, holding 400 loans.
    const test::DemoShop shop(400);
    ASSERT_TRUE(shop.made);
    const QString& home = shop.home;
    const QStringList& env = shop.env;
    const QTemporaryDir& dir = shop.dir;
    const QString archive = dir.filePath("before.JDBK");
    ASSERT_EQ(test::runCli({"backup", "--home", home, "--to", archive}, nullptr, nullptr, env), 0);
    const QByteArray key = "pwvx26193517";
    const QString loans = QStringLiteral("Select count(*) from TDKMain");
    {
        Database db;
        ASSERT_TRUE(db.open(home + "DB/ZYDB.dat", key, Database::OpenMode::ExistingOnly));
        // Deleting the even IDs halves the loans to 200, so the count tells the old data from the
        // restored data.
        ASSERT_TRUE(db.exec(QStringLiteral("Delete from TDKMain where ID % 2 = 0")));
    }
    const QString changedCount = test::firstValue(home + "DB/ZYDB.dat", key, loans);
    ASSERT_EQ(changedCount, "200");

    // Each delay kills the restore at a different point.
    for (int delay : {5, 15, 30, 50, 80, 120, 200}) {
        SCOPED_TRACE(delay);
        test::runCliKilledAfter({"restore", "--home", home, archive}, delay, env);
        // Straight after the kill, the database must pass SQLite's integrity check.
        EXPECT_EQ(
            test::firstValue(home + "DB/ZYDB.dat", key, QStringLiteral("PRAGMA integrity_check")),
            "ok");
        // Finishing or dropping the leftover stage must succeed wherever the kill struck.
        ASSERT_TRUE(finishInterruptedRestore(home));
        const QString count = test::firstValue(home + "DB/ZYDB.dat", key, loans);
        // The count is either the whole archive (400) or the unchanged data (200), never a mix.
        EXPECT_TRUE(count == "400" || count == "200") << count.toStdString();
        QString out;
        EXPECT_EQ(test::runCli({"check", "--home", home}, &out, nullptr, env), 0)
            << out.toStdString();
        // Back to the changed data for the next kill.
        Database db;
        ASSERT_TRUE(db.open(home + "DB/ZYDB.dat", key, Database::OpenMode::ExistingOnly));
        // Repeats the delete; where the restore was dropped, no even IDs remain and nothing is
        // removed.
        db.exec(QStringLiteral("Delete from TDKMain where ID % 2 = 0"));
    }
    QString out, err;
    // An uninterrupted restore exits 0 and brings back all 400 loans.
    ASSERT_EQ(test::runCli({"restore", "--home", home, archive}, &out, &err, env), 0)
        << err.toStdString();
    EXPECT_EQ(test::firstValue(home + "DB/ZYDB.dat", key, loans), "400");
}

// A killed backup never leaves a half archive under the target's name, and the
// folder it read from is untouched.
TEST(BackupRestore, AKilledBackupLeavesNoHalfArchive) {
    const test::DemoShop shop(400);
    ASSERT_TRUE(shop.made);
    const QString& home = shop.home;
    const QStringList& env = shop.env;
    const QTemporaryDir& dir = shop.dir;
    // Fingerprint of DB before any backup, to show that reading it leaves it untouched.
    const auto before = test::folderFingerprint(home + "DB");
    for (int delay : {5, 20, 40, 70, 100, 150}) {
        SCOPED_TRACE(delay);
        // A new target name for each delay, so an archive left by one kill is never taken for
        // another's.
        const QString archive = dir.filePath(QStringLiteral("k%1.JDBK").arg(delay));
        test::runCliKilledAfter({"backup", "--home", home, "--to", archive}, delay, env);
        // A killed backup may leave no archive, but any archive it does leave holds a database
        // entry as large as the live database.
        if (QFileInfo::exists(archive)) {
            EXPECT_EQ(test::zipEntry(archive, "ZYDB.dat").size(),
                      QFileInfo(home + "DB/ZYDB.dat").size());
        }
        EXPECT_EQ(test::folderFingerprint(home + "DB"), before);
    }
}

// The command line: backup to the default place, check, a refused restore.
TEST(BackupRestore, TheCommandsReportTheirOutcome) {
    const test::DemoShop shop(30);
    ASSERT_TRUE(shop.made);
    const QString& home = shop.home;
    const QStringList& env = shop.env;
    const QTemporaryDir& dir = shop.dir;
    QString out, err;
    // With no --to, the tool picks the place and prints the archive path.
    ASSERT_EQ(test::runCli({"backup", "--home", home}, &out, &err, env), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out.trimmed()));
    // The default name ends in today's date as yyyyMMdd.
    EXPECT_TRUE(out.trimmed().endsWith(QDate::currentDate().toString("yyyyMMdd") + ".JDBK"));
    // A missing archive exits 1, and its error text carries the same phrase that
    // restoreFailureText gives.
    EXPECT_EQ(
        test::runCli({"restore", "--home", home, dir.filePath("missing.JDBK")}, &out, &err, env),
        1);
    EXPECT_TRUE(err.contains("现有数据没有改变")) << err.toStdString();
    // A restore without an archive exits 2, apart from the 1 of a failed run.
    EXPECT_EQ(test::runCli({"restore", "--home", home}, &out, &err, env), 2);
    // Backing up a folder that does not exist exits 1.
    EXPECT_EQ(test::runCli({"backup", "--home", dir.filePath("nowhere")}, &out, &err, env), 1);
}

// Whatever a killed restore left behind: a checked stage is moved in whole, an
// unchecked one is dropped and DB stays as it was.
TEST(BackupRestore, AnInterruptedRestoreIsFinishedOrDropped) {
    BackedUpHome f;
    const QString home = f.home.path();
    DM().close();
    // The archived database, put into DB by hand below as if a restore had moved it.
    const QByteArray archivedDb = test::zipEntry(f.archive, "ZYDB.dat");
    // A layout that differs from the archived one, so a move can be seen.
    writeBytesOk(home + "DB/DBGridEh1.Txt", "BillID\t300\r\n");
    const auto before = test::folderFingerprint(home + "DB");

    // Stopped while unpacking: no "ready" mark.
    writeBytesOk(home + "RestoreStage/DB/ZYDB.dat", "half");
    // Dropping the unmarked stage leaves DB exactly as it was.
    ASSERT_TRUE(finishInterruptedRestore(home));
    EXPECT_FALSE(QFileInfo::exists(home + "RestoreStage"));
    EXPECT_EQ(test::folderFingerprint(home + "DB"), before);

    // Stopped while moving: the layout file is still staged, the database already moved.
    writeBytesOk(home + "RestoreStage/DB/DBGridEh1.Txt", "BillID\t120\r\n");
    // The ready mark makes finishInterruptedRestore treat the stage as checked and move it in.
    writeBytesOk(home + "RestoreStage/ready", "restore\n");
    QFile::remove(home + "DB/ZYDB.dat");
    // DB already holds the archived database, as if the move had got past it.
    writeBytesOk(home + "DB/ZYDB.dat", archivedDb);
    ASSERT_TRUE(finishInterruptedRestore(home));
    EXPECT_FALSE(QFileInfo::exists(home + "RestoreStage"));
    // The layout still in the stage was moved into DB and the stage removed.
    EXPECT_EQ(test::readBytes(home + "DB/DBGridEh1.Txt"), "BillID\t120\r\n");
    EXPECT_EQ(borrowerNames(home + "DB/ZYDB.dat"), "甲");
}
