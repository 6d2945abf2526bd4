#include "frame/shipped_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "frame/compiled_resources.h"
#include "frame/database.h"
#include "frame/durable_files.h"
#include "frame/file_utils.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"

namespace kelvane {

bool programFolderIsNew(const QString& folder) {
    const QFileInfo db(resolveInFolder(folder, QStringLiteral("DB/ZYDB.dat")));
    return !db.exists() || db.size() == 0;
}

namespace {

bool fail(StoreFailure* failure, StoreProblem problem, const QString& path, const QString& detail) {
    if (failure)
        *failure = {problem, path, detail};
    return false;
}

// Removes a database file with the journal SQLite may have left beside it: a
// stale journal next to a new file would be played back into it.
void removeDatabaseFile(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Builds a database under a temporary name and renames it into place once
// complete, so that a kill at any moment leaves either no file or a whole one.
bool buildDatabase(const QString& path, const QByteArray& key,
                   bool (*create)(const QString&, const QByteArray&, StoreFailure*),
                   StoreFailure* failure) {
    const QString part = path + QStringLiteral(".new");
    removeDatabaseFile(part);
    if (!create(part, key, failure)) {
        removeDatabaseFile(part);
        return false;
    }
    removeDatabaseFile(path);
    QString error;
    if (!moveIntoPlace(part, path, &error))
        return fail(failure, StoreProblem::NoAccess, path, error);
    return true;
}

// Whether the file at path is a database of this program that the key opens.
StoreFailure checkExistingDatabase(const QString& path, const QByteArray& key) {
    Database db;
    if (!db.open(path, key, Database::OpenMode::ExistingOnly))
        return diagnoseDatabaseFile(path, db.lastErrorCode(), db.lastErrorMessage());
    if (db.userVersion() < 1)
        return {StoreProblem::NotOurs, path, QStringLiteral("it has no schema version")};
    return {StoreProblem::AlreadySetUp, path, QString()};
}

// Copies the shipped tree into the folder, keeping files the folder already has.
bool copyShippedFiles(const QString& home, StoreFailure* failure) {
    ensureShippedResources();
    const QString root = QStringLiteral(":/shipped/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = source.mid(root.size());
        const QString target = resolveInFolder(home, relative);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Written whole or not at all: a kill must not leave a part that counts as present.
        if (!copyFileOverwriting(source, target)) {
            // The copy names no cause; a disk without room for the file does.
            const bool full = QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable() <
                              QFileInfo(source).size() + 4096;
            return fail(failure, full ? StoreProblem::DiskFull : StoreProblem::NoAccess, target,
                        full ? QStringLiteral("no room left") : QStringLiteral("cannot write"));
        }
        QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

}  // namespace

bool initProgramFolder(const QString& folder, StoreFailure* failure) {
    const QString home = asFolderPath(folder);
    const QByteArray key = Settings::databaseKey();
    const QString main = resolveInFolder(home, QStringLiteral("DB/ZYDB.dat"));
    // A zero-byte file holds nothing to lose, and with the folder lock held no
    // one else is creating it: it is what an interrupted set-up leaves.
    if (!programFolderIsNew(home)) {
        const StoreFailure existing = checkExistingDatabase(main, key);
        if (failure)
            *failure = existing;
        return false;
    }
    QString error;
    if (!makePrivateFolder(resolveInFolder(home, QStringLiteral("DB")), &error))
        return fail(failure, StoreProblem::NoAccess, home, error);
    for (const char* sub : {"RPT", "Help", "Bak"}) {
        const QString path = resolveInFolder(home, QLatin1String(sub));
        if (!QDir().mkpath(path))
            return fail(failure, StoreProblem::NoAccess, path, QStringLiteral("cannot create"));
    }
    const QString regions = resolveInFolder(home, QStringLiteral("DB/ZYDBSS.dat"));
    if (!QFileInfo(regions).size() && !buildDatabase(regions, key, createRegionsDatabase, failure))
        return false;
    if (!copyShippedFiles(home, failure))
        return false;
    // The main database comes last: its presence is what marks the folder as set up.
    return buildDatabase(main, key, createMainDatabase, failure);
}

}  // namespace kelvane
