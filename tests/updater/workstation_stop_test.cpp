#include <QDeadlineTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "frame/program_folder.h"
#include "test_support.h"
#include "updater/workstation_stop.h"

using namespace kelvane;

namespace {

bool folderHeld(const QString& home) {
    QLockFile lock(home + "DB/ZYDB.lck");
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

// A workstation on its own program folder, offscreen.
void startWorkstation(QProcess& p, const QString& home, const QString& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELVANE_HOME", home);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(test::builtProgram("Kelvane"), {});
    p.waitForStarted();
}

bool waitUntilHeld(const QString& home) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && !folderHeld(home))
        QThread::msleep(100);
    return folderHeld(home);
}

}  // namespace

// The updater ends the workstation of its own folder and no other, and leaves
// a folder held by something else than a workstation alone.
TEST(WorkstationStop, EndsOnlyTheWorkstationOfThisFolder) {
    QTemporaryDir dir;
    const QString mine = asFolderPath(dir.filePath("mine"));
    const QString other = asFolderPath(dir.filePath("other"));
    for (const QString& home : {mine, other})
        ASSERT_EQ(test::runCli({"init", "--home", home}), 0);

    EXPECT_TRUE(endWorkstationOf(mine, 1000));  // nobody holds it

    QProcess first, second;
    startWorkstation(first, mine, dir.filePath("config"));
    startWorkstation(second, other, dir.filePath("config"));
    ASSERT_TRUE(waitUntilHeld(mine));
    ASSERT_TRUE(waitUntilHeld(other));

    EXPECT_TRUE(endWorkstationOf(mine, 10000));
    EXPECT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(folderHeld(other));
    second.kill();
    second.waitForFinished();

    // This test program holding the folder is no workstation: it is left alone.
    QLockFile held(mine + "DB/ZYDB.lck");
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_FALSE(endWorkstationOf(mine, 500));
    EXPECT_TRUE(held.isLocked());
}
