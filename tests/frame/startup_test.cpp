/*
 * Tests how the program finds its folder and starts on it: case-insensitive names inside the
 * folder, the choice between the KELVANE_HOME environment variable and the user data folder,
 * creating and seeding an empty folder, refusing a database that does not open or belongs to a
 * later program without changing its bytes, edition markers, and the command-line init command.
 * HomeEnvironment sets KELVANE_HOME for one scope; on leaving it closes the data module and resets
 * the process state, so the next test starts from nothing. digestOf compares a file's bytes before
 * and after.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"
#include "frame/shipped_files.h"
#include "frame/startup.h"
#include "test_support.h"

using namespace kelvane;

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void touch(const QString& path) {
    // Parent folders are made first; opening for writing then leaves an empty file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Points KELVANE_HOME at a folder for one test and restores it afterwards.
class HomeEnvironment {
  public:
    // The earlier value is saved before it is overwritten.
    explicit HomeEnvironment(const QString& folder) : old_(qgetenv("KELVANE_HOME")) {
        qputenv("KELVANE_HOME", folder.toUtf8());
    }
    ~HomeEnvironment() {
        DM().close();
        // Resetting the process state keeps edition and title from reaching the next test.
        state() = ProcessState();
        // An empty earlier value and an absent one are both restored by unsetting.
        if (old_.isEmpty())
            qunsetenv("KELVANE_HOME");
        else
            qputenv("KELVANE_HOME", old_);
    }

  private:
    QByteArray old_;
};

}  // namespace

TEST(ProgramFolder, NamesMatchExistingEntriesWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString root = asFolderPath(dir.path());
    touch(root + "RPT/Splash.bmp");
    // Backslashes and other letter case both resolve to the spelling on disk.
    EXPECT_EQ(resolveInFolder(root, "rpt\\Splash.BMP"), root + "RPT/Splash.bmp");
    EXPECT_EQ(resolveInFolder(root, "Rpt/Splash.bmp"), root + "RPT/Splash.bmp");
    // A file that does not exist yet keeps the case it was asked with.
    EXPECT_EQ(resolveInFolder(root, "db/New.txt"), root + "db/New.txt");
}

TEST(ProgramFolder, EnvironmentComesFirst) {
    QTemporaryDir dir;
    HomeEnvironment env(dir.path());
    const ProgramFolderChoice choice = chooseProgramFolder();
    EXPECT_EQ(choice.source, ProgramFolderSource::Environment);
    EXPECT_EQ(choice.path, asFolderPath(dir.path()));
    EXPECT_TRUE(choice.path.endsWith('/'));
}

TEST(ProgramFolder, WithoutEnvironmentTheUserDataFolderServes) {
    // KELVANE_HOME is set to an empty value, and the choice falls back as if it were absent.
    HomeEnvironment env{QString()};
    // The test binary's folder holds no DB folder.
    const ProgramFolderChoice choice = chooseProgramFolder();
    EXPECT_EQ(choice.source, ProgramFolderSource::UserDataFolder);
}

TEST(Startup, EmptyFolderIsCreatedAndSeeded) {
    QTemporaryDir dir;
    HomeEnvironment env(dir.path());
    const StartupResult r = DataModuleCreate();
    EXPECT_TRUE(r.folderCreated);
    ASSERT_TRUE(r.databaseOpen) << r.error.toStdString();
    // Subfolders and seeded files expected after the first start.
    for (const char* sub :
         {"DB", "RPT", "Help", "Bak", "DB/ZYDB.dat", "DB/ZYDBSS.dat", "RPT/Splash.bmp"})
        EXPECT_TRUE(QFileInfo::exists(dir.path() + "/" + sub)) << sub;
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TPara"), "1");
    // The seeded parameter row carries the default bill number format.
    EXPECT_EQ(DM().paraRow().value("BillFormatD").toString(), "D[YYYY][MM][DD][IIII]");
}

TEST(Startup, DatabaseThatDoesNotOpenIsKeptByteForByte) {
    struct Case {
        const char* what;
        QByteArray content;  // empty: a real database under another key
    };
    // 21 bytes repeated 300 times gives a 6300-byte file that is not a database.
    const Case cases[] = {{"damaged", QByteArray("not a database at all").repeated(300)},
                          {"other key", QByteArray()}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString db = dir.path() + "/DB/ZYDB.dat";
        QDir().mkpath(dir.path() + "/DB");
        if (c.content.isEmpty()) {
            Database other;
            // A valid database encrypted under a different key.
            ASSERT_TRUE(other.open(db, "another key", Database::OpenMode::CreateIfMissing));
            ASSERT_TRUE(other.exec("Create table T (A)"));
            other.close();
        } else {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QByteArray before = digestOf(db);
        HomeEnvironment env(dir.path());
        const StartupResult r = DataModuleCreate();
        EXPECT_FALSE(r.databaseOpen) << c.what;
        EXPECT_FALSE(r.folderCreated) << c.what;
        // Start-up neither repairs nor replaces the file: its digest is unchanged.
        EXPECT_EQ(digestOf(db), before) << c.what;
        // Every later query fails quietly.
        EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TPara"), "") << c.what;
        EXPECT_FALSE(DM().ExecASQL("Update TPara Set EntName='x'")) << c.what;
    }
}

TEST(Startup, DatabaseOfALaterProgramIsRefusedWithItsMessageHereAndInTheCli) {
    QTemporaryDir dir;
    const QString home = asFolderPath(dir.path());
    ASSERT_TRUE(initProgramFolder(home));
    const QString db = home + "DB/ZYDB.dat";
    // One version past what this program supports.
    const int later = mainSchemaVersion() + 1;
    {
        Database file;
        ASSERT_TRUE(file.open(db, Settings::databaseKey(), Database::OpenMode::ExistingOnly));
        ASSERT_TRUE(file.setUserVersion(later));
    }
    const QByteArray before = digestOf(db);
    const QString message =
        QStringLiteral(
            "数据库文件的版本（%1）比本程序能使用的版本（%2）新，请使用新版本的程序打开它。")
            .arg(later)
            .arg(mainSchemaVersion());
    {
        HomeEnvironment env(dir.path());
        const StartupResult r = DataModuleCreate();
        EXPECT_FALSE(r.databaseOpen);
        EXPECT_TRUE(r.databaseNewer);
        EXPECT_EQ(r.error, message);
    }
    QString out, err;
    // The command line refuses the same file with exit code 1 and prints the same message on
    // stderr.
    EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err,
                           {"KELVANE_DB_KEY=" + QString::fromUtf8(Settings::databaseKey())}),
              1);
    EXPECT_EQ(err.trimmed(), message);
    EXPECT_EQ(digestOf(db), before);
    // A refused file gets no backup copy.
    EXPECT_TRUE(QDir(home + "Bak").entryList(QDir::Files).isEmpty());
}

TEST(Startup, EditionMarkersLaterOverridesEarlier) {
    struct Case {
        QStringList markers;
        int edition;
    };
    // The highest marker present wins, whatever else exists, and names match without regard to
    // case: TP1 with TP2 gives 2.
    const Case cases[] = {{{}, 0},
                          {{"DB/TP1.Dll"}, 1},
                          {{"DB/TP2.Dll"}, 2},
                          {{"DB/TP2.Dll", "DB/TP3.Dll"}, 3},
                          {{"DB/TP1.Dll", "DB/TP2.Dll"}, 2},
                          {{"db/tp3.dll"}, 3}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& m : c.markers)
            touch(dir.path() + "/" + m);
        EXPECT_EQ(editionFromMarkers(asFolderPath(dir.path())), c.edition)
            << c.markers.join(',').toStdString();
    }
}

TEST(Startup, EditionMarkersSetTheTitleWhenTheDatabaseOpens) {
    QTemporaryDir dir;
    touch(dir.path() + "/DB/TP1.Dll");
    HomeEnvironment env(dir.path());
    ASSERT_TRUE(DataModuleCreate().databaseOpen);
    // The TP1 marker gives edition 1, and the title follows from it.
    EXPECT_EQ(state().edition, 1);
    EXPECT_EQ(state().applicationTitle, editionTitle(1));
}

TEST(InitCommand, CreatesAnEncryptedFolderAndRefusesASecondTime) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/shop";
    QString out, err;
    ASSERT_EQ(test::runCli({"init", "--home", home}, &out, &err), 0) << err.toStdString();
    const QString db = home + "/DB/ZYDB.dat";

    QFile raw(db);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A plain SQLite file would begin with this header; the initialised file does not.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
    raw.close();

    Database plain;
    // An empty key must not open the file.
    EXPECT_FALSE(plain.open(db, QByteArray(), Database::OpenMode::ExistingOnly));
    Database keyed;
    ASSERT_TRUE(keyed.open(db, Settings::databaseKey(), Database::OpenMode::ExistingOnly));
    QueryResult tables;
    ASSERT_TRUE(keyed.select("Select name from sqlite_master where type='table' and name like 'T%'",
                             {}, tables));
    // At least 20 tables whose names start with T exist after init.
    EXPECT_GE(tables.rows.size(), 20);
    QueryResult para;
    ASSERT_TRUE(keyed.select("Select count(*) from TPara", {}, para));
    EXPECT_EQ(para.rows[0][0].toInt(), 1);
    keyed.close();

    const QByteArray before = digestOf(db);
    // A second init fails with code 1 and leaves the file's bytes unchanged.
    EXPECT_EQ(test::runCli({"init", "--home", home}, &out, &err), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(digestOf(db), before);
    // A missing --home, or --home without a value, ends with code 2.
    EXPECT_EQ(test::runCli({"init"}, &out, &err), 2);
    EXPECT_EQ(test::runCli({"init", "--home"}, &out, &err), 2);
}
