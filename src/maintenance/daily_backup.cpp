/*
 * Writes the automatic daily backup into Bak as Auto-yyyyMMdd.JDBK. startDailyBackup checks
 * dailyBackupDue on the calling thread and then runs writeDailyBackup on a QtConcurrent worker.
 * The worker opens its own Database on DB/ZYDB.dat, hands it to writeBackupArchive, and prunes
 * older automatic backups with keepNewest. The only record that today's backup was done is its
 * file in Bak.
 */
#include "maintenance/daily_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include "frame/database.h"
#include "frame/program_folder.h"
#include "maintenance/backup_archive.h"
#include "maintenance/database_files.h"

namespace kelvane {

namespace {

const QString kPrefix = QStringLiteral("Auto-");

QString backupFolder(const QString& programFolder) {
    return resolveInFolder(programFolder, QStringLiteral("Bak"));
}

void keepNewest(const QString& programFolder, int keep) {
    QDir folder(backupFolder(programFolder));
    // yyyyMMdd in the name: name order is date order.
    const QStringList names =
        folder.entryList({kPrefix + QStringLiteral("????????.") + QLatin1String(kBackupExtension)},
                         QDir::Files, QDir::Name | QDir::Reversed);
    for (int i = keep; i < names.size(); ++i)
        folder.remove(names.at(i));
}

}  // namespace

QString dailyBackupPath(const QString& programFolder, const QDate& day) {
    return backupFolder(programFolder) + u'/' + kPrefix + day.toString(QStringLiteral("yyyyMMdd")) +
           u'.' + QLatin1String(kBackupExtension);
}

// A keep of zero or less turns automatic backups off.
bool dailyBackupDue(const QString& programFolder, const QDate& today, int keep) {
    return keep > 0 && !QFileInfo::exists(dailyBackupPath(programFolder, today));
}

bool writeDailyBackup(const QString& programFolder, const QByteArray& key, const QDate& today,
                      int keep, QString* error) {
    if (!QDir().mkpath(backupFolder(programFolder))) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(backupFolder(programFolder));
        return false;
    }
    Database db;
    if (!db.open(resolveInFolder(programFolder,
                                 QStringLiteral("DB/") + QLatin1String(kMainDatabaseName)),
                 key, Database::OpenMode::ExistingOnly, error) ||
        !writeBackupArchive(db, programFolder, dailyBackupPath(programFolder, today), key, error))
        return false;
    // Pruning runs only after a successful write, so a failed backup never costs the older ones.
    keepNewest(programFolder, keep);
    return true;
}

QFuture<bool> startDailyBackup(const QString& programFolder, const QByteArray& key,
                               const QDate& today, int keep) {
    if (!dailyBackupDue(programFolder, today, keep))
        return QtFuture::makeReadyFuture(false);
    // The lambda captures the arguments by value, so the worker does not depend on the caller's
    // objects. The error text is dropped, and only the bool reaches the future.
    return QtConcurrent::run([=] { return writeDailyBackup(programFolder, key, today, keep); });
}

}  // namespace kelvane
