#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "frame/database.h"
#include "test_support.h"

using namespace kelvane;

namespace {

const QStringList kKey{"KELVANE_DB_KEY=full-disk-test-key"};

// A small memory file system: a disk that fills up for real. Mounting one
// needs root; without it the tests are skipped.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& size) {
#ifdef Q_OS_UNIX
        if (geteuid() != 0)
            return;
        mounted_ = QProcess::execute(
                       "mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", dir_.path()}) == 0;
#else
        Q_UNUSED(size);
#endif
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute("umount", {dir_.path()});
    }
    bool mounted() const {
        return mounted_;
    }
    QString path(const QString& name) const {
        return dir_.filePath(name);
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace

TEST(FullDisk, InitOnATinyDiskNamesTheFullDisk) {
    SmallDisk disk("300k");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    QString out, err;
    EXPECT_EQ(test::runCli({"init", "--home", disk.path("shop")}, &out, &err, kKey), 1);
    EXPECT_TRUE(err.contains("is full")) << err.toStdString();
}

// The commit of a large fill fails for want of room: nothing of it lands, and
// the report names the full disk rather than the rollback that followed.
TEST(FullDisk, AFillThatRunsOutOfRoomLeavesNothingAndSaysWhy) {
    SmallDisk disk("3m");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString home = disk.path("shop");
    QString out, err;
    ASSERT_EQ(test::runCli({"init", "--home", home}, &out, &err, kKey), 0) << err.toStdString();
    EXPECT_EQ(test::runCli({"demo", "--home", home, "--loans", "5000"}, &out, &err, kKey), 1);
    EXPECT_TRUE(err.contains("is full")) << err.toStdString();
    EXPECT_FALSE(err.contains("cannot rollback")) << err.toStdString();

    Database db;
    ASSERT_TRUE(
        db.open(home + "/DB/ZYDB.dat", "full-disk-test-key", Database::OpenMode::ExistingOnly));
    QueryResult r;
    ASSERT_TRUE(
        db.select("Select (Select count(*) from TDKMain) + (Select count(*) from TBuy)", {}, r));
    EXPECT_EQ(r.rows[0][0].toInt(), 0);
    db.close();
    EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, kKey), 0) << err.toStdString();
}
