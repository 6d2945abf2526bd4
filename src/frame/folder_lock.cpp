#include "frame/folder_lock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include "frame/durable_files.h"
#include "frame/program_folder.h"
#include "frame/store_failure.h"

namespace kelvane {

namespace {

// A holder writes its name into the lock file right after making it; a file
// still empty a while later was left by a process killed in between, which
// QLockFile cannot tell from a live holder (it has no process to look up).
bool lockFileAbandoned(const QLockFile& lock) {
    constexpr qint64 kWritingTimeMs = 1000;
    qint64 pid = 0;
    QString host, application;
    const QFileInfo file(lock.fileName());
    return !lock.getLockInfo(&pid, &host, &application) && file.exists() && file.size() == 0 &&
           file.lastModified().msecsTo(QDateTime::currentDateTime()) > kWritingTimeMs;
}

}  // namespace

ProgramFolderLock::ProgramFolderLock(const QString& programFolder)
    : folder_(asFolderPath(programFolder)) {}

ProgramFolderLock::~ProgramFolderLock() = default;

bool ProgramFolderLock::acquire(int waitMs, StoreFailure* failure) {
    const QString db = resolveInFolder(folder_, QStringLiteral("DB"));
    QString error;
    if (!makePrivateFolder(db, &error)) {
        if (failure)
            *failure = {StoreProblem::NoAccess, db, error};
        return false;
    }
    lock_ = std::make_unique<QLockFile>(resolveInFolder(folder_, QStringLiteral("DB/ZYDB.lck")));
    // Held for hours by a workstation: age never makes it stale, only a dead holder does.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(waitMs) ||
        (lockFileAbandoned(*lock_) && lock_->removeStaleLockFile() && lock_->tryLock(0))) {
        makePrivateFile(lock_->fileName());
        return true;
    }
    if (failure) {
        qint64 pid = 0;
        QString host, application;
        const bool known = lock_->getLockInfo(&pid, &host, &application);
        const QString holder =
            known ? QStringLiteral("%1, process %2 on %3").arg(application).arg(pid).arg(host)
                  : QStringLiteral("another process");
        *failure = lock_->error() == QLockFile::LockFailedError
                       ? StoreFailure{StoreProblem::InUse, folder_, holder}
                       : StoreFailure{StoreProblem::NoAccess, lock_->fileName(),
                                      QStringLiteral("the lock file cannot be written")};
    }
    lock_.reset();
    return false;
}

bool ProgramFolderLock::held() const {
    return lock_ && lock_->isLocked();
}

}  // namespace kelvane
