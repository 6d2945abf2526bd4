/*
 * Builds a backup archive of the DB folder. Both databases are first copied as SQLite
 * online-backup snapshots into a temporary folder. Those snapshots and every other regular file
 * under DB are then added to a ZIP through ZipFile, with entries named relative to DB in UTF-8.
 * The walk over DB skips the live database files and their journal and lock files, because the
 * snapshots already stand for them. fail is the shared helper that stores a message and returns
 * false.
 */
#include "maintenance/backup_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/database.h"
#include "frame/database_backup.h"
#include "frame/durable_files.h"
#include "frame/program_folder.h"
#include "maintenance/database_files.h"
#include "maintenance/zip_file.h"

namespace kelvane {

namespace {

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

bool addFile(ZipFile& zip, const QString& source, const QString& entry, QString* error) {
    // Offset 0 and length -1 take the whole file. libzip reads a file source only when the archive
    // is closed, so the source file must still exist at zip.close.
    zip_source_t* src = zip_source_file(zip.handle(), QFile::encodeName(source).constData(), 0, -1);
    if (!src)
        return fail(error, zip.lastError());
    if (zip_file_add(zip.handle(), entry.toUtf8().constData(), src,
                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // zip_file_add takes ownership of the source only when it succeeds, so on failure the
        // source is freed here.
        zip_source_free(src);
        return fail(error, zip.lastError());
    }
    return true;
}

// A snapshot of the regions database, or an empty path when the folder has none.
bool snapshotRegions(const QString& dbFolder, const QString& snapshotFolder, const QByteArray& key,
                     QString* snapshot, QString* error) {
    const QString path = resolveInFolder(dbFolder, QLatin1String(kRegionsDatabaseName));
    // A missing or empty regions file leaves *snapshot empty, and writeBackupArchive then adds no
    // regions entry.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return true;
    Database regions;
    *snapshot = QDir(snapshotFolder).filePath(QLatin1String(kRegionsDatabaseName));
    return regions.open(path, key, Database::OpenMode::ExistingOnly, error) &&
           backupDatabase(regions, *snapshot, key, error);
}

}  // namespace

QString defaultBackupPath(const QString& programFolder, const QDate& day) {
    return resolveInFolder(programFolder, QStringLiteral("Bak")) + u'/' +
           day.toString(QStringLiteral("yyyyMMdd")) + u'.' + QLatin1String(kBackupExtension);
}

bool writeBackupArchive(Database& mainDb, const QString& programFolder, const QString& target,
                        const QByteArray& key, QString* error) {
    const QString dbFolder = resolveInFolder(programFolder, QStringLiteral("DB"));
    // The snapshot folder is deleted when this object leaves scope. That is at the end of the
    // function, after zip.close has read the snapshots.
    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        return fail(error, snapshots.errorString());
    const QString mainSnapshot = snapshots.filePath(QLatin1String(kMainDatabaseName));
    QString regionsSnapshot;
    if (!backupDatabase(mainDb, mainSnapshot, key, error) ||
        !snapshotRegions(dbFolder, snapshots.path(), key, &regionsSnapshot, error))
        return false;

    ZipFile zip;
    if (!zip.open(target, ZIP_CREATE | ZIP_TRUNCATE, error))
        return false;
    if (!addFile(zip, mainSnapshot, QLatin1String(kMainDatabaseName), error) ||
        (!regionsSnapshot.isEmpty() &&
         !addFile(zip, regionsSnapshot, QLatin1String(kRegionsDatabaseName), error)))
        return false;
    const QDir root(dbFolder);
    // Only regular files are listed, in every subfolder. Symbolic links are left out.
    QDirIterator it(dbFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString entry = root.relativeFilePath(path);
        // For example, "ZYDB.dat" and "ZYDB.dat-wal" are skipped because the snapshots replace
        // them, while "Photos/a.jpg" is stored as the entry "Photos/a.jpg".
        if (isDatabaseFile(entry) || isTransientFile(entry))
            continue;
        if (!addFile(zip, path, entry, error))
            return false;
    }
    // The archive holds the business's data: readable by its owner only, like DB.
    return zip.close(error) && makePrivateFile(target);
}

}  // namespace kelvane
