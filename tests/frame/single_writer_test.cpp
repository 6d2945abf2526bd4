#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/folder_lock.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "frame/startup.h"
#include "frame/store_failure.h"
#include "loans/demo_business.h"
#include "test_support.h"

using namespace kelvane;

namespace {

const QStringList kKey{"KELVANE_DB_KEY=writer-test-key"};

QString firstValue(Database& db, const QString& sql) {
    QueryResult r;
    EXPECT_TRUE(db.select(sql, {}, r)) << sql.toStdString();
    return r.rows.isEmpty() ? QString() : r.rows[0][0].toString();
}

}  // namespace

// Two fills of one folder at once: one fills, the other waits a moment and is
// refused; every loan number occurs once.
TEST(SingleWriter, TwoDemoFillsAtOnceStoreOneBusiness) {
    QTemporaryDir dir;
    const QString home = dir.filePath("shop");
    ASSERT_EQ(test::runCli({"init", "--home", home}, nullptr, nullptr, kKey), 0);
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        test::startCli(*p, {"demo", "--home", home, "--loans", "3000"}, kKey);
    ASSERT_TRUE(first.waitForFinished(600000));
    ASSERT_TRUE(second.waitForFinished(600000));
    const int codes[] = {first.exitCode(), second.exitCode()};
    EXPECT_EQ(std::min(codes[0], codes[1]), 0);
    EXPECT_EQ(std::max(codes[0], codes[1]), 1);
    const QString refusal = QString::fromUtf8((codes[0] ? first : second).readAllStandardError());
    EXPECT_TRUE(refusal.contains("in use by") || refusal.contains("already holds loans"))
        << refusal.toStdString();

    Database db;
    ASSERT_TRUE(
        db.open(home + "/DB/ZYDB.dat", "writer-test-key", Database::OpenMode::ExistingOnly));
    EXPECT_EQ(firstValue(db, "Select count(*) from TDKMain"), "3000");
    EXPECT_EQ(firstValue(db, "Select count(distinct BillID) from TDKMain"), "3000");
}

// While a workstation holds the folder, a writing command waits a moment and
// then refuses, naming the holder; a second workstation does not start.
TEST(SingleWriter, AHeldFolderRefusesWritersAndASecondWorkstation) {
    QTemporaryDir dir;
    const QString home = asFolderPath(dir.path());
    ProgramFolderLock workstation(home);
    ASSERT_TRUE(workstation.acquire(0, nullptr));
    QString err;
    EXPECT_EQ(test::runCli({"init", "--home", home}, nullptr, &err, kKey), 1);
    EXPECT_TRUE(err.contains("in use by") &&
                err.contains(QString::number(QCoreApplication::applicationPid())))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "DB/ZYDB.dat"));

    qputenv("KELVANE_HOME", home.toUtf8());
    const StartupResult second = DataModuleCreate();
    qunsetenv("KELVANE_HOME");
    EXPECT_FALSE(second.databaseOpen);
    EXPECT_EQ(second.failure.problem, StoreProblem::InUse);
    EXPECT_TRUE(failureTextChinese(second.failure).contains("正被其他程序使用"));
}

// A lock left by a process that died is taken over.
TEST(SingleWriter, TheLockOfAKilledCommandIsTakenOver) {
    QTemporaryDir dir;
    const QString home = dir.filePath("shop");
    ASSERT_EQ(test::runCli({"init", "--home", home}, nullptr, nullptr, kKey), 0);
    // Killed while it holds the folder, filling.
    test::runCliKilledAfter({"demo", "--home", home, "--loans", "20000"}, 1500, kKey);
    QString err;
    EXPECT_EQ(test::runCli({"demo", "--home", home, "--loans", "50"}, nullptr, &err, kKey), 0)
        << err.toStdString();

    // Killed between making the lock file and writing its name into it: an empty
    // lock file of a while ago holds nothing; a fresh one may be a holder writing.
    const QString lockPath = asFolderPath(home) + "DB/ZYDB.lck";
    QFile empty(lockPath);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    ProgramFolderLock fresh(home);
    StoreFailure failure;
    EXPECT_FALSE(fresh.acquire(0, &failure));
    ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                  QFileDevice::FileModificationTime));
    empty.close();
    ProgramFolderLock later(home);
    EXPECT_TRUE(later.acquire(0, &failure)) << failureText(failure).toStdString();
}

// The "no loans yet" answer and the fill come from one write transaction: a
// loan another connection commits while the fill waits for the database stops it.
TEST(SingleWriter, TheDemoAsksForLoansInsideItsWriteTransaction) {
    test::TempHome home;
    Database other;
    ASSERT_TRUE(other.open(home.file("DB/ZYDB.dat"), Settings::databaseKey(),
                           Database::OpenMode::ExistingOnly));
    ASSERT_TRUE(other.begin());
    ASSERT_TRUE(other.exec("Insert into TDKMain (BillID, ClientID) values ('D0001', 1)"));
    DemoOptions options;
    options.loans = 20;
    options.today = QDate(2026, 6, 30);
    auto fill = std::async(std::launch::async, [&] {
        QString error;
        return fillDemoBusiness(options, nullptr, &error) ? QString() : error;
    });
    // The fill is waiting for the other writer now; its commit lets it go on.
    QThread::msleep(500);
    ASSERT_TRUE(other.commit());
    const QString refusal = fill.get();
    EXPECT_EQ(refusal, "the database already holds loans");
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain"), "1");
}

// Two desks saving the same number: the second save fails, whatever it checked before.
TEST(SingleWriter, ALoanNumberIsStoredOnce) {
    test::TempHome home;
    ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID) values ('D202601010001')"));
    EXPECT_FALSE(DM().ExecASQL("Insert into TDKMain (BillID) values ('D202601010001')"));
    ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID) values ('D202601010002')"));
    EXPECT_FALSE(
        DM().ExecASQL("Update TDKMain Set BillID='D202601010001' where BillID='D202601010002'"));
}

// A file from before the rule may hold a number twice: the later loan keeps all
// its rows under its number with its row ID added, its lines with it.
TEST(SingleWriter, TheMigrationSeparatesNumbersStoredTwice) {
    test::TempHome home;
    Database& db = DM().db();
    ASSERT_TRUE(
        db.execScript("Drop index ux_TDKMain_BillID; "
                      "Create index ix_TDKMain_BillID on TDKMain (BillID); "
                      "PRAGMA user_version = 1;"));
    ASSERT_TRUE(
        db.exec("Insert into TDKMain (ID, BillID) values (7, 'D1'), (9, 'D1'), (12, 'D2')"));
    ASSERT_TRUE(
        db.exec("Insert into TDKYDDetail (MainID, BillID) values (7, 'D1'), (9, 'D1'), "
                "(9, 'D1'), (12, 'D2')"));
    DM().close();
    ASSERT_TRUE(DM().DataModuleCreate(home.path()));
    EXPECT_EQ(firstValue(DM().db(),
                         "Select group_concat(BillID, ' ') from (Select BillID from "
                         "TDKMain Order by ID)"),
              "D1 D1-9 D2");
    EXPECT_EQ(firstValue(DM().db(),
                         "Select group_concat(BillID, ' ') from (Select BillID from "
                         "TDKYDDetail Order by ID)"),
              "D1 D1-9 D1-9 D2");
    EXPECT_FALSE(DM().ExecASQL("Insert into TDKMain (BillID) values ('D2')"));
}
