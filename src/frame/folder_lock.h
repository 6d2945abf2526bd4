#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace kelvane {

struct StoreFailure;

// The program folder's writer lock (DB/ZYDB.lck): a workstation holds it for its
// whole run and a writing command while it works, so that two writers never
// decide on the same data at once. A lock left by a process that has died on
// this computer is taken over; a live holder keeps it however long it runs.
class ProgramFolderLock {
  public:
    explicit ProgramFolderLock(const QString& programFolder);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Creates the program folder and its owner-only DB folder when missing and
    // waits up to waitMs for the lock. False when another process holds it
    // (failure names that process) or the folder cannot be made.
    bool acquire(int waitMs, StoreFailure* failure);
    bool held() const;

  private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

// How long a writing command waits for a workstation or another command to let go.
constexpr int kCommandLockWaitMs = 3000;

}  // namespace kelvane
