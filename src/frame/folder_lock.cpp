#include "frame/folder_lock.h"

#include <QLockFile>

#include "frame/durable_files.h"
#include "frame/program_folder.h"
#include "frame/store_failure.h"

namespace kelvane {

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
    if (lock_->tryLock(waitMs)) {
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
