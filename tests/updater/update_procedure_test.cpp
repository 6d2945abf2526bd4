/*
 * End-to-end tests of the updater. The Update fixture builds a program folder at an old version,
 * plus a publisher folder whose list, scripts and program file are signed with a fresh key pair. A
 * loopback server serves those files under /TaseJD/, and environment variables point the updater
 * at the server and the public key. Tests run UpdateProcedure's steps in order, spoil single
 * files, drive the window through its offline branch, and run the separate updater program on a
 * package folder. applied and untouched check each effect or its absence.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/gbk_text_file.h"
#include "loopback_server.h"
#include "test_support.h"
#include "updater/update_procedure.h"
#include "updater/update_signature.h"
#include "updater/update_window.h"

using namespace kelvane;

namespace {

// Text that cannot be encoded yields empty bytes.
QByteArray gbk(const QString& text) {
    return encodeGbkText(text).value_or(QByteArray());
}

// A program folder at version 2020-01-01 with one borrower '旧', and a
// publisher's signed update for it: a script adding a column and fixing the
// name, and one program file. An old entry and a lower-case kind are listed too.
struct Update {
    test::TempHome home;
    QTemporaryDir publisher;
    // A fresh key pair for each fixture means no other fixture's signature verifies against this
    // one's key.
    SigningKeyPair keys = generateSigningKeyPair();
    test::LoopbackServer server;

    Update() {
        EXPECT_TRUE(DM().ExecASQL("Update TPara set ClientVer='2020-01-01'"));
        EXPECT_TRUE(DM().ExecASQL("Insert into TBuy (Name) values ('旧')"));
        const QString dir = publisher.path();
        // The old entry predates the current version. The two upper-case 2030 entries are applied,
        // while the lower-case kind is downloaded but not applied.
        EXPECT_TRUE(test::writeBytes(dir + "/UpdateCnt.txt",
                                     gbk("2000-01-01[SQL]old.sql\told.sql\n"
                                         "2030-01-01[SQL]fix.sql\tfix-v2.sql\n"
                                         "2030-01-01[CLIENT]Readme.txt\treadme-v2.txt\n"
                                         "2030-01-01[sql]lower.sql\tlower.sql\n")));
        EXPECT_TRUE(test::writeBytes(dir + "/SQL/old.sql",
                                     gbk("Insert into TBuy (Name) values ('old')\n")));
        EXPECT_TRUE(
            test::writeBytes(dir + "/SQL/fix-v2.sql",
                             gbk("Alter Table TBuy Add Column Grade2 INTEGER DEFAULT 0\nGO\n"
                                 "Update TBuy set Name='新' where Name='旧'\n")));
        EXPECT_TRUE(test::writeBytes(dir + "/CLIENT/readme-v2.txt", "new program file"));
        EXPECT_TRUE(test::writeBytes(dir + "/SQL/lower.sql",
                                     gbk("Insert into TBuy (Name) values ('lower')\n")));
        QString error;
        // Signing produces UpdateCnt.sum and UpdateCnt.sum.sig in the publisher folder; both are
        // served below.
        EXPECT_TRUE(signUpdateFolder(dir, keys.secretKey, &error)) << error.toStdString();
        // These variables must be set before any UpdateProcedure is built; the destructor clears
        // them so later tests do not inherit them.
        qputenv("KELVANE_UPDATE_KEYS", keys.publicKey.toBase64());
        qputenv("KELVANE_UPDATE_SERVER", server.base().toString().toUtf8());
        // Files are served under their remote names, such as SQL/fix-v2.sql; package() instead
        // uses the local names.
        for (const char* name :
             {"UpdateCnt.txt", "UpdateCnt.sum", "UpdateCnt.sum.sig", "SQL/old.sql",
              "SQL/fix-v2.sql", "CLIENT/readme-v2.txt", "SQL/lower.sql"})
            server.files.insert(QStringLiteral("/TaseJD/") + name,
                                test::readBytes(dir + '/' + name));
    }
    ~Update() {
        qunsetenv("KELVANE_UPDATE_KEYS");
        qunsetenv("KELVANE_UPDATE_SERVER");
    }

    // The package a user carries to an offline computer: files under their local names.
    QString package() const {
        // Only the list, its sum, its signature and the two applied files are copied, each renamed
        // to its local name (fix-v2.sql becomes SQL/fix.sql). old.sql and lower.sql are left out.
        const QString dir = publisher.filePath("package");
        QDir().mkpath(dir);
        for (const char* name : {"UpdateCnt.txt", "UpdateCnt.sum", "UpdateCnt.sum.sig"})
            QFile::copy(publisher.filePath(name), dir + '/' + name);
        QDir().mkpath(dir + "/SQL");
        QDir().mkpath(dir + "/CLIENT");
        QFile::copy(publisher.filePath("SQL/fix-v2.sql"), dir + "/SQL/fix.sql");
        QFile::copy(publisher.filePath("CLIENT/readme-v2.txt"), dir + "/CLIENT/Readme.txt");
        return dir;
    }

    // The steps run in the order the procedure needs. The first non-empty message stops the run
    // and is returned, and an empty result means every step succeeded.
    QString runOnline(UpdateProcedure& p) {
        const QUrl base = UpdateProcedure::serverAddress();
        for (const auto& step : std::initializer_list<std::function<QString()>>{
                 [&] { return p.openDatabase(); }, [&] { return p.readCurrentVersion(); },
                 [&] { return p.fetchList(base); }, [&] { return p.loadList(p.downloadFolder()); },
                 [&] { return p.takeProgramFolder(); }, [&] { return p.downloadFiles(base); },
                 [&] { return p.apply(); }})
            if (const QString failed = step(); !failed.isEmpty())
                return failed;
        return QString();
    }

    QString names() { return namesIn(DM()); }
    // Names are joined in ID order. Taking any TDM lets the database copy be read with a second
    // module.
    static QString namesIn(TDM& dm) {
        QStringList n;
        dm.GetDataBySQLToItems("Select Name from TBuy order by ID", n, true);
        return n.join(',');
    }
    // Checks the recorded version, the renamed borrower, the new column with one counted value,
    // and the program file in the folder.
    bool applied() {
        return DM().GetDataBySQL("Select ClientVer from TPara") == "2030-01-01" &&
               names() == "新" && DM().GetDataBySQL("Select count(Grade2) from TBuy") == "1" &&
               test::readBytes(home.file("Readme.txt")) == "new program file";
    }
    // The count query returns empty when the Grade2 column does not exist. Also checks that no
    // file, program or backup copy was written.
    bool untouched() {
        return DM().GetDataBySQL("Select ClientVer from TPara") == "2020-01-01" &&
               names() == "旧" && DM().GetDataBySQL("Select count(Grade2) from TBuy").isEmpty() &&
               !QFileInfo::exists(home.file("Readme.txt")) &&
               QDir(home.file("Bak")).entryList({"ZYDB-before-update*"}).isEmpty();
    }
};

}  // namespace

// Downloaded, verified, the database copied, the script and the file applied in
// file order, the version recorded; the old entry and the lower-case kind are not applied.
TEST(Updater, AppliesASignedUpdateFromTheServer) {
    Update u;
    UpdateProcedure p(u.home.path(), {});
    ASSERT_EQ(u.runOnline(p), QString());
    EXPECT_EQ(p.currentVersion(), "2020-01-01");
    EXPECT_EQ(p.newVersion(), "2030-01-01");
    EXPECT_TRUE(u.applied());
    // The lower-case entry's file is downloaded but its script is not run, and the old entry's
    // file is never requested.
    EXPECT_TRUE(QFileInfo::exists(p.downloadFolder() + "/SQL/lower.sql"));
    EXPECT_FALSE(u.names().contains("lower"));
    EXPECT_FALSE(u.server.requested.contains("/TaseJD/SQL/old.sql"));
    // The copy taken before the scripts holds the data as it was.
    ASSERT_TRUE(QFileInfo::exists(p.databaseCopy()));
    // A second data module opens the copy, so the live database stays open.
    TDM before;
    ASSERT_TRUE(
        before.db().open(p.databaseCopy(), "pwvx26193517", Database::OpenMode::ExistingOnly));
    EXPECT_EQ(Update::namesIn(before), "旧");

    // Run again: nothing newer.
    UpdateProcedure again(u.home.path(), {});
    // The version is now 2030-01-01, so the list holds nothing newer.
    EXPECT_EQ(u.runOnline(again), "没有需要更新的内容，您的版本已经是最新！");
}

// Anything that does not verify, a publishing server and a broken download stop
// the update before anything is applied.
TEST(Updater, RefusesWhatDoesNotVerifyAndAppliesNothing) {
    struct Case {
        const char* what;
        std::function<void(Update&)> spoil;
        QString message;
    };
    const QString notVerified = "更新文件的数字签名校验失败，更新已停止，没有更改任何内容！";
    const QList<Case> cases = {
        {"tampered file",
         [](Update& u) { u.server.files["/TaseJD/SQL/fix-v2.sql"] = "Drop Table TBuy\r\n"; },
         "文件fix.sql校验失败，更新已停止，没有更改任何内容！"},
        {"tampered list",
         [](Update& u) {
             u.server.files["/TaseJD/UpdateCnt.txt"] += "2030-01-01[SQL]x.sql\tx.sql\r\n";
         },
         notVerified},
        {"signed with another key",
         [](Update& u) {
             // Re-signing with another key replaces only the served signature; the served list and
             // sum stay as they were.
             signUpdateFolder(u.publisher.path(), generateSigningKeyPair().secretKey, nullptr);
             u.server.files["/TaseJD/UpdateCnt.sum.sig"] =
                 test::readBytes(u.publisher.filePath("UpdateCnt.sum.sig"));
         },
         notVerified},
        {"no signature", [](Update& u) { u.server.files.remove("/TaseJD/UpdateCnt.sum.sig"); },
         "下载更新目录文件失败！确认您的电脑已经连接到Internet"},
        {"publishing marker", [](Update& u) { u.server.files["/TaseJD/NowUpLoad.txt"] = "busy"; },
         "服务器正在发布更新文件，请稍后再更新数据！"},
        {"download cut midway",
         [](Update& u) { u.server.cut.insert("/TaseJD/CLIENT/readme-v2.txt"); },
         "下载文件readme-v2.txt失败！"},
    };
    // Each case spoils a fresh fixture, so no case sees another case's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Update u;
        c.spoil(u);
        UpdateProcedure p(u.home.path(), {});
        EXPECT_EQ(u.runOnline(p), c.message);
        EXPECT_TRUE(u.untouched());
        // The publishing marker stops the update before the list is even requested.
        if (QString(c.what) == "publishing marker") {
            EXPECT_FALSE(u.server.requested.contains("/TaseJD/UpdateCnt.txt"));
        }
    }
}

// The window's offline branch: the host does not resolve, the operator picks the
// package's list, the update is applied and the updater ends.
TEST(Updater, TheWindowAppliesAPackageOffline) {
    Update u;
    // A host name in the reserved .invalid domain never resolves, so the window falls back to the
    // offline branch. The queued yes and file answer then choose the package's list.
    qputenv("KELVANE_UPDATE_SERVER", "https://update.kelvane.invalid");
    u.home.prompts().answerQuestion(true);
    u.home.prompts().answerFile(u.package() + "/UpdateCnt.txt");
    std::optional<bool> ended;
    TfrmServerUpdate window(u.home.path(), [&](bool updated) { ended = updated; });
    window.show();
    QElapsedTimer waited;
    waited.start();
    // The window works through the event loop, so events are pumped for up to 20 s until its end
    // callback fires.
    while (!ended && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(*ended);
    EXPECT_EQ(u.home.prompts().messages(),
              QStringList({"域名解析失败！确认您的电脑已经连接到Internet", "升级已完成！"}));
    EXPECT_EQ(window.Label1->text(), "数据库连接成功！");
    EXPECT_TRUE(u.applied());
}

// Olvenup --package: the same update from a package folder, scripted.
TEST(Updater, OlvenupAppliesAPackageFromTheCommandLine) {
    Update u;
    const QString olvenup = test::builtProgram("Olvenup");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process gets the program folder and the trusted key only through its environment.
    env.insert("KELVANE_HOME", u.home.path());
    env.insert("KELVANE_UPDATE_KEYS", QString::fromLatin1(u.keys.publicKey.toBase64()));
    p.setProcessEnvironment(env);
    p.start(olvenup, {"--package", u.package()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(u.applied());
    // A package signed by nobody we trust is refused.
    QProcess again;
    // A key from a new pair does not verify the package, so the program exits with code 1.
    env.insert("KELVANE_UPDATE_KEYS",
               QString::fromLatin1(generateSigningKeyPair().publicKey.toBase64()));
    again.setProcessEnvironment(env);
    again.start(olvenup, {"--package", u.package()});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 1);
}
