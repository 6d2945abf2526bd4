#include "updater/workstation_stop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QThread>

#include "frame/program_folder.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace kelvane {

namespace {

// The holder's program name from the process table, where the system keeps one.
QByteArray programNameOf(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

bool folderFree(QLockFile& lock) {
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

}  // namespace

bool endWorkstationOf(const QString& programFolder, int waitMs) {
    QLockFile lock(resolveInFolder(programFolder, QStringLiteral("DB/ZYDB.lck")));
    lock.setStaleLockTime(0);
    if (folderFree(lock))
        return true;
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // A command at work (a backup, an import) is let finish; only a workstation is ended.
    if (programNameOf(pid) != "Kelvane")
        return false;
#ifdef Q_OS_UNIX
    ::kill(pid_t(pid), SIGTERM);
#endif
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (folderFree(lock))
            return true;
        QThread::msleep(100);
    }
    return false;
}

}  // namespace kelvane
