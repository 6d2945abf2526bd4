/*
 * Implements backup, restore and check for a program folder. backup and check open the folder's
 * main database under DB with the stored database key, for existing files only, and print a
 * diagnosis of the file when the open fails. restore instead takes the folder lock and hands the
 * archive to restoreBackupArchive. All three parse through parseOrUsage, which requires --home and
 * an exact number of positionals.
 */
#include "cli/maintenance_commands.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "frame/database.h"
#include "frame/folder_lock.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "frame/store_failure.h"
#include "maintenance/archive_restore.h"
#include "maintenance/backup_archive.h"
#include "maintenance/data_check.h"
#include "maintenance/database_files.h"

namespace kelvane::cli {

namespace {

// Returns the parsed arguments, or nullopt after printing the parser's error, or the usage text
// when the parser gave none; positionals is the exact count required: 0 for backup and check, 1
// for restore.
std::optional<Args> parseOrUsage(const QStringList& arguments, const QSet<QString>& values,
                                 qsizetype positionals, const char* usage, Io io) {
    QString error;
    auto args = parseArgs(arguments, {}, values, &error);
    if (!args || homeOf(*args).isEmpty() || args->positionals.size() != positionals) {
        io.err << (error.isEmpty() ? QString::fromLatin1(usage) : error) << Qt::endl;
        return std::nullopt;
    }
    return args;
}

// Opens the folder's main database for reading; the failure is written to err.
bool openMainDatabase(const QString& home, Database& db, Io io) {
    const QString path =
        resolveInFolder(home, QStringLiteral("DB/") + QLatin1String(kMainDatabaseName));
    // ExistingOnly means a missing database file makes the open fail instead of creating an empty
    // one.
    if (db.open(path, Settings::databaseKey(), Database::OpenMode::ExistingOnly))
        return true;
    // The failure is diagnosed from the path plus the database's last error code and message
    // before it is printed.
    io.err << failureText(diagnoseDatabaseFile(path, db.lastErrorCode(), db.lastErrorMessage()))
           << Qt::endl;
    return false;
}

}  // namespace

int runBackup(const QStringList& arguments, Io io) {
    const auto args = parseOrUsage(arguments, {QStringLiteral("home"), QStringLiteral("to")}, 0,
                                   "usage: kelvane-cli backup --home DIR [--to FILE]", io);
    if (!args)
        return BadArguments;
    const QString home = asFolderPath(homeOf(*args));
    // A --to path is made absolute first; without one, defaultBackupPath derives the name from
    // today's date.
    const QString target = args->has(QStringLiteral("to"))
                               ? QFileInfo(args->value(QStringLiteral("to"))).absoluteFilePath()
                               : defaultBackupPath(home, QDate::currentDate());
    Database db;
    if (!openMainDatabase(home, db, io))
        return Refused;
    QString error;
    // The target's parent folder is created first, so --to may point into a new folder. If mkpath
    // fails, error stays empty and the message ends after "failed:".
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
        !writeBackupArchive(db, home, target, Settings::databaseKey(), &error)) {
        io.err << "backup to " << target << " failed: " << error << Qt::endl;
        return Refused;
    }
    io.out << target << Qt::endl;
    return Ok;
}

int runRestore(const QStringList& arguments, Io io) {
    const auto args = parseOrUsage(arguments, {QStringLiteral("home")}, 1,
                                   "usage: kelvane-cli restore --home DIR FILE", io);
    if (!args)
        return BadArguments;
    const QString home = asFolderPath(homeOf(*args));
    StoreFailure failure;
    // A missing folder is recorded before the lock is built, and failure.failed() then
    // short-circuits, so no lock is tried.
    if (!QFileInfo(home).isDir())
        failure = {StoreProblem::FolderMissing, home, QString()};
    ProgramFolderLock lock(home);
    if (failure.failed() || !lock.acquire(kCommandLockWaitMs, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    RestoreFailure refused;
    QString savedCopy;
    // On success, savedCopy receives the place where the data that was replaced is kept, and it is
    // printed below.
    if (!restoreBackupArchive(home, args->positionals.first(), Settings::databaseKey(), &refused,
                              &savedCopy)) {
        io.err << restoreFailureText(refused) << " (" << refused.detail << ")" << Qt::endl;
        return Refused;
    }
    io.out << "restored; the previous data is in " << savedCopy << Qt::endl;
    return Ok;
}

int runCheck(const QStringList& arguments, Io io) {
    const auto args = parseOrUsage(arguments, {QStringLiteral("home")}, 0,
                                   "usage: kelvane-cli check --home DIR", io);
    if (!args)
        return BadArguments;
    Database db;
    if (!openMainDatabase(asFolderPath(homeOf(*args)), db, io))
        return Refused;
    // Every finding is printed on its own line; any finding makes the exit code refused, and "ok"
    // is printed only when there are none.
    const QStringList findings = checkDatabase(db);
    for (const QString& f : findings)
        io.out << f << Qt::endl;
    if (!findings.isEmpty())
        return Refused;
    io.out << "ok" << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
