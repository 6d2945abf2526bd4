#pragma once

#include <QString>

namespace kelvane {

class Database;

// Why the data store could not be used, told apart so that a user can act on it.
enum class StoreProblem {
    None,
    FolderMissing,  // the program folder does not exist
    NotSetUp,       // no database file, or an empty one left by an interrupted set-up
    AlreadySetUp,   // a set-up was asked for where a database already is
    InUse,          // another workstation or writing command holds the folder
    WrongKey,       // an encrypted file the configured key does not open
    NotOurs,        // not a database of this program
    Damaged,        // truncated, or pages that do not read back
    DatabaseNewer,  // a later version of the program changed it (detail: the message to show)
    DiskFull,
    NoAccess,  // the file or folder cannot be read or written
    Other,
};

struct StoreFailure {
    StoreProblem problem = StoreProblem::None;
    QString path;    // the file or folder concerned
    QString detail;  // the underlying message (SQLite's, the file system's)

    bool failed() const { return problem != StoreProblem::None; }
};

// The problem behind one of SQLite's primary result codes.
StoreProblem problemOfSqliteCode(int code);
// The failure of the connection's last operation on the file at path.
StoreFailure failureOf(const Database& db, const QString& path);
// Looks at a database file that did not open: whether it is there, empty,
// plain (unencrypted) SQLite, truncated or something else than an encrypted
// database, and otherwise goes by SQLite's result code of the failed open.
StoreFailure diagnoseDatabaseFile(const QString& path, int sqliteCode, const QString& detail);

// What failed and what to do, for the command line.
QString failureText(const StoreFailure& failure);
// The same for the windows.
QString failureTextChinese(const StoreFailure& failure);

}  // namespace kelvane
