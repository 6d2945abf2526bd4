#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

// Why a backup archive was not restored.
enum class RestoreProblem {
    None,
    Unreadable,     // not a ZIP archive, truncated, or an entry that does not read back
    UnsafeEntry,    // an absolute path, "..", or a link
    NoDatabase,     // no ZYDB.dat in the archive
    WrongKey,       // the archived database does not open with the key
    Damaged,        // the archived database fails its integrity check
    NotOurs,        // a database of another program or of a newer version
    CannotPrepare,  // the staging folder or the safety copy could not be written
    Interrupted,    // replacing the files failed midway; finished at the next start
};

struct RestoreFailure {
    RestoreProblem problem = RestoreProblem::None;
    QString detail;
    bool failed() const { return problem != RestoreProblem::None; }
    // True when DB/ was not changed at all.
    bool dataUnchanged() const { return problem != RestoreProblem::Interrupted; }
};

// What went wrong, in Chinese, for the windows and the command line.
QString restoreFailureText(const RestoreFailure& failure);

// Restores a backup archive over the program folder's DB folder. Before anything
// changes, every entry is checked to stay inside DB (no absolute paths, no "..",
// no links), the whole archive is unpacked into a staging folder, and its
// database must open with key and pass PRAGMA integrity_check; then the current
// DB folder is copied into Bak/DB-yyyyMMdd-HHmmss (its path in *savedCopy) and
// the staged files are moved over DB one by one. Once the staging is complete,
// an interruption is finished by finishInterruptedRestore, so the folder always
// ends with the whole old or the whole restored data. The caller holds the
// folder lock and has closed its connections to the databases.
bool restoreBackupArchive(const QString& programFolder, const QString& archive,
                          const QByteArray& key, RestoreFailure* failure,
                          QString* savedCopy = nullptr);

// Completes a restore interrupted while moving its files, or removes the
// leftovers of one interrupted before that; true when the folder is in order.
// The caller holds the folder lock.
bool finishInterruptedRestore(const QString& programFolder, QString* error = nullptr);

}  // namespace kelvane
