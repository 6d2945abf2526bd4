#include "frame/database_rekey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/database.h"
#include "frame/durable_files.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "frame/store_failure.h"

namespace kelvane {

namespace {

bool fail(StoreFailure* failure, const StoreFailure& what) {
    if (failure)
        *failure = what;
    return false;
}

void removeCopy(const QString& copy) {
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
}

// Writes the file's contents under newKey into a copy beside it and puts the
// copy in its place. A file the new key already opens was done before a kill.
bool reencrypt(const QString& path, const QByteArray& oldKey, const QByteArray& newKey,
               StoreFailure* failure) {
    Database db;
    if (db.open(path, newKey, Database::OpenMode::ExistingOnly))
        return true;
    if (!db.open(path, oldKey, Database::OpenMode::ExistingOnly))
        return fail(failure, diagnoseDatabaseFile(path, db.lastErrorCode(), db.lastErrorMessage()));
    const QString copy = path + QStringLiteral(".rekey");
    removeCopy(copy);
    // The connection may not create files: the copy starts as an empty one.
    if (QFile empty(copy); !empty.open(QIODevice::WriteOnly))
        return fail(failure, {StoreProblem::NoAccess, copy, empty.errorString()});
    makePrivateFile(copy);
    // The export copies tables and indexes but not the schema version.
    const int version = db.userVersion();
    const bool exported =
        db.exec(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"), {copy, newKey}) &&
        db.exec(QStringLiteral("SELECT sqlcipher_export('rekeyed')")) &&
        db.exec(QStringLiteral("PRAGMA rekeyed.user_version = %1").arg(version)) &&
        db.exec(QStringLiteral("DETACH DATABASE rekeyed"));
    const StoreFailure exportFailure = failureOf(db, path);
    db.close();
    if (!exported) {
        removeCopy(copy);
        return fail(failure, exportFailure);
    }
    // SQLite flushed the copy at the export's commit; reading it back under the
    // new key proves it before it replaces the original.
    Database check;
    QueryResult result;
    if (!check.open(copy, newKey, Database::OpenMode::ExistingOnly) ||
        !check.select(QStringLiteral("PRAGMA quick_check"), {}, result) || result.rows.isEmpty() ||
        result.rows.first().value(0).toString() != QLatin1String("ok")) {
        const StoreFailure checkFailure = failureOf(check, copy);
        check.close();
        removeCopy(copy);
        return fail(failure, checkFailure);
    }
    check.close();
    QString error;
    if (!moveIntoPlace(copy, path, &error))
        return fail(failure, {StoreProblem::NoAccess, path, error});
    return true;
}

bool settingFailed(StoreFailure* failure) {
    return fail(failure, {StoreProblem::NoAccess, QStringLiteral("the settings store"),
                          QStringLiteral("the key setting cannot be written")});
}

}  // namespace

bool rekeyProgramFolder(const QString& programFolder, const QByteArray& newKey,
                        StoreFailure* failure) {
    if (!finishPendingRekey(programFolder, failure))
        return false;
    const QString main = resolveInFolder(programFolder, QStringLiteral("DB/ZYDB.dat"));
    Database probe;
    if (!probe.open(main, Settings::databaseKey(), Database::OpenMode::ExistingOnly))
        return fail(failure,
                    diagnoseDatabaseFile(main, probe.lastErrorCode(), probe.lastErrorMessage()));
    probe.close();
    if (!Settings::setPendingDatabaseKey(newKey))
        return settingFailed(failure);
    return finishPendingRekey(programFolder, failure);
}

bool finishPendingRekey(const QString& programFolder, StoreFailure* failure) {
    const QByteArray newKey = Settings::pendingDatabaseKey();
    if (newKey.isEmpty())
        return true;
    const QByteArray oldKey = Settings::databaseKey();
    for (const char* name : {"DB/ZYDBSS.dat", "DB/ZYDB.dat"}) {
        const QString path = resolveInFolder(programFolder, QLatin1String(name));
        if (QFileInfo(path).size() > 0 && !reencrypt(path, oldKey, newKey, failure))
            return false;
    }
    // Copies in Bak follow, so that a restore works with the key the owner has;
    // one made under a key older still stays as it is.
    const QDir backups(resolveInFolder(programFolder, QStringLiteral("Bak")));
    for (const QString& name : backups.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        StoreFailure skipped;
        reencrypt(backups.filePath(name), oldKey, newKey, &skipped);
    }
    return Settings::adoptPendingDatabaseKey() || settingFailed(failure);
}

}  // namespace kelvane
