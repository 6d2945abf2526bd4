#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/database.h"
#include "test_support.h"

using namespace kelvane;

namespace {

const QStringList kKey{"KELVANE_DB_KEY=creation-test-key"};

QByteArray digestOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator random(3);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Starts init and kills it once the main database file (under any name) has
// appeared and a further random while has passed: the moments when a file of
// that name exists but is not complete yet.
void killInitWhileTheDatabaseIsMade(const QString& home, int afterMs) {
    QProcess init;
    test::startCli(init, {"init", "--home", home}, kKey);
    const QDir db(home + "/DB");
    while (init.state() != QProcess::NotRunning &&
           db.entryList({"ZYDB.dat*"}, QDir::Files).isEmpty())
        init.waitForFinished(1);
    init.waitForFinished(afterMs);
    init.kill();
    init.waitForFinished();
}

}  // namespace

// A kill at any moment of a set-up leaves a folder that a second init completes,
// or one that already works.
TEST(ProgramFolderCreation, AKilledInitIsCompletedByTheNextOrLeavesAWorkingFolder) {
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(test::runCli({"init", "--home", dir.filePath("whole")}, nullptr, nullptr, kKey), 0);
    // Half the kills spread over the time a whole set-up takes here, half fall
    // while the main database is being made.
    const int whole = qMax(50, int(timer.elapsed()));
    QRandomGenerator random(12);
    for (int trial = 0; trial < 16; ++trial) {
        const QString home = dir.filePath(QStringLiteral("t%1").arg(trial));
        if (trial % 2)
            killInitWhileTheDatabaseIsMade(home, int(random.bounded(60)));
        else
            test::runCliKilledAfter({"init", "--home", home}, int(random.bounded(whole)), kKey);
        QString out, err;
        const int again = test::runCli({"init", "--home", home}, &out, &err, kKey);
        EXPECT_TRUE(again == 0 || err.contains("already holds a database"))
            << trial << ": " << err.toStdString();
        EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, kKey), 0)
            << trial << ": " << err.toStdString();
        Database regions;
        QueryResult areas;
        EXPECT_TRUE(regions.open(home + "/DB/ZYDBSS.dat", "creation-test-key",
                                 Database::OpenMode::ExistingOnly) &&
                    regions.select("Select count(*) from TCustarea", {}, areas) &&
                    areas.rows[0][0].toInt() > 0)
            << trial;
    }
}

// What init and register make of a folder whose database file is not a working
// one: only an empty file (with whatever journal it left) counts as not set up;
// anything else is kept byte for byte and named.
TEST(ProgramFolderCreation, ADatabaseFileThatIsNotWorkingIsReplacedOnlyWhenEmpty) {
    struct Case {
        const char* what;
        QByteArray content;       // "\x01" marks a real database under another key
        QByteArray journal;       // left beside the file when not empty
        const char* initMessage;  // empty: init succeeds
        const char* registerMessage;
    };
    const QByteArray sqliteHeader("SQLite format 3\0", 16);
    const Case cases[] = {
        {"empty", "", "", "", "never set up"},
        {"empty with a stale journal", "", QByteArray(4096, '\x5a'), "", "never set up"},
        {"text", QByteArray("not a database at all\n").repeated(200), "",
         "is not a database of this program", "is not a database of this program"},
        {"plain SQLite", sqliteHeader + QByteArray(4080, '\0'), "",
         "is not a database of this program", "is not a database of this program"},
        {"truncated", randomBytes(5000), "", "is damaged", "is damaged"},
        {"other key", "\x01", "", "the database key does not open",
         "the database key does not open"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString db = dir.filePath("DB/ZYDB.dat");
        QDir().mkpath(dir.filePath("DB"));
        if (c.content == "\x01") {
            Database other;
            ASSERT_TRUE(other.open(db, "another key", Database::OpenMode::CreateIfMissing));
            ASSERT_TRUE(other.exec("Create table T (A)"));
        } else {
            writeFile(db, c.content);
        }
        if (!c.journal.isEmpty())
            writeFile(db + "-journal", c.journal);
        const QByteArray before = digestOf(db);
        QString out, err;
        const bool replaced = QByteArray(c.initMessage).isEmpty();
        EXPECT_EQ(test::runCli({"register", "--home", dir.path()}, &out, &err, kKey), 1);
        EXPECT_TRUE(err.contains(c.registerMessage)) << c.what << ": " << err.toStdString();
        EXPECT_EQ(test::runCli({"init", "--home", dir.path()}, &out, &err, kKey), replaced ? 0 : 1)
            << c.what << ": " << err.toStdString();
        if (replaced) {
            EXPECT_EQ(test::runCli({"register", "--home", dir.path()}, &out, &err, kKey), 0)
                << c.what << ": " << err.toStdString();
        } else {
            EXPECT_TRUE(err.contains(c.initMessage)) << c.what << ": " << err.toStdString();
            EXPECT_EQ(digestOf(db), before) << c.what;
        }
    }
}

TEST(ProgramFolderCreation, RegisterNamesAMissingFolderOrDatabase) {
    QTemporaryDir dir;
    QString err;
    EXPECT_EQ(test::runCli({"register", "--home", dir.filePath("nowhere")}, nullptr, &err, kKey),
              1);
    EXPECT_TRUE(err.contains("does not exist")) << err.toStdString();
    EXPECT_EQ(test::runCli({"register", "--home", dir.path()}, nullptr, &err, kKey), 1);
    EXPECT_TRUE(err.contains("no database file")) << err.toStdString();
}

#ifdef Q_OS_UNIX
TEST(ProgramFolderCreation, TheDatabaseFolderAndFilesAreTheOwnersOnly) {
    QTemporaryDir dir;
    ASSERT_EQ(test::runCli({"init", "--home", dir.path()}, nullptr, nullptr, kKey), 0);
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    const QFileInfo folder(dir.filePath("DB"));
    EXPECT_EQ(folder.permissions() & (owner | QFile::ExeOwner | others), owner | QFile::ExeOwner);
    for (const char* file : {"DB/ZYDB.dat", "DB/ZYDBSS.dat"})
        EXPECT_EQ(QFileInfo(dir.filePath(file)).permissions() & (owner | others), owner) << file;
}
#endif
