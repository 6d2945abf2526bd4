/*
 * Restores the program's DB folder from a zip backup in stages, so that any failure before the
 * final move leaves the current data as it was. restoreBackupArchive first completes any earlier
 * interrupted restore. It then unpacks the archive into RestoreStage/DB beside DB, rejecting
 * entries that lie outside the folder or are symbolic links, and requires the main database to be
 * present. It opens that database with the key and checks its integrity and schema version. Next
 * it copies the live DB into a dated Bak folder, and only then writes the ready marker. From the
 * marker on, moveStagedFiles renames the staged files over DB; finishInterruptedRestore uses the
 * marker to decide whether a leftover stage is completed or discarded.
 */
#include "maintenance/archive_restore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "frame/database.h"
#include "frame/durable_files.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/store_failure.h"
#include "maintenance/database_files.h"
#include "maintenance/zip_file.h"

namespace kelvane {

namespace {

// Beside DB, so that its files reach DB by renaming on the same disk.
constexpr char kStageFolder[] = "RestoreStage";
// Written into the stage once the archive has passed every check: from then on
// an interrupted restore is finished rather than dropped.
constexpr char kReadyMarker[] = "ready";

QString stageFolder(const QString& programFolder) {
    return asFolderPath(programFolder) + QLatin1String(kStageFolder);
}

QString stagedDbFolder(const QString& programFolder) {
    return stageFolder(programFolder) + QStringLiteral("/DB");
}

// Always returns false so that callers can return it directly. failure may be null.
bool failWith(RestoreFailure* failure, RestoreProblem problem, const QString& detail) {
    if (failure)
        *failure = {problem, detail};
    return false;
}

// Unix mode bits sit in the upper 16 bits of the external attributes. An entry is a link when its
// type bits equal the symlink type. Entries made on other systems, or whose attributes cannot be
// read, count as not links.
bool isLink(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) < 0)
        return false;
    constexpr zip_uint32_t kTypeMask = 0170000;
    constexpr zip_uint32_t kLinkType = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLinkType;
}

// Backslash separators become slashes so names compare and join as folder paths.
QString normalised(const QString& name) {
    QString n = name;
    n.replace(u'\\', u'/');
    return n;
}

bool extractEntry(zip_t* zip, zip_uint64_t index, const QString& path, RestoreFailure* failure) {
    zip_file_t* entry = zip_fopen_index(zip, index, 0);
    if (!entry)
        return failWith(failure, RestoreProblem::Unreadable,
                        QString::fromLocal8Bit(zip_strerror(zip)));
    QFile out(path);
    // Truncate overwrites whatever an earlier attempt left at this path.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!ok) {
        zip_fclose(entry);
        return failWith(failure, RestoreProblem::CannotPrepare, out.errorString());
    }
    char buffer[64 * 1024];
    zip_int64_t n = 0;
    // The loop ends at 0 for the end of the entry or at a negative value for a read error. A short
    // write stops at once as CannotPrepare.
    while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, n) != n) {
            zip_fclose(entry);
            return failWith(failure, RestoreProblem::CannotPrepare, out.errorString());
        }
    }
    // A short or damaged entry shows as a read error (its checksum is tested at the end).
    const QString readError = QString::fromLocal8Bit(zip_file_strerror(entry));
    // The read error text was taken above because closing frees the entry.
    zip_fclose(entry);
    if (n < 0)
        return failWith(failure, RestoreProblem::Unreadable, readError);
    // The file is closed when out is destroyed; flushing here lets a write failure be reported
    // first.
    if (!out.flush())
        return failWith(failure, RestoreProblem::CannotPrepare, out.errorString());
    return true;
}

bool unpackIntoStage(const QString& archive, const QString& stageDb, RestoreFailure* failure) {
    ZipFile zip;
    QString error;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening.
    if (!zip.open(archive, ZIP_RDONLY | ZIP_CHECKCONS, &error))
        return failWith(failure, RestoreProblem::Unreadable, error);
    const zip_int64_t count = zip_get_num_entries(zip.handle(), 0);
    bool hasDatabase = false;
    // Every name is checked before anything is written, so one unsafe entry rejects the whole
    // archive with nothing extracted.
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(zip.handle(), zip_uint64_t(i), 0));
        if (!isPathInsideFolder(name) || isLink(zip.handle(), zip_uint64_t(i)))
            return failWith(failure, RestoreProblem::UnsafeEntry, name);
        // Only a top-level entry named kMainDatabaseName counts, in any letter case. The same name
        // inside a subfolder does not.
        if (normalised(name).compare(QLatin1String(kMainDatabaseName), Qt::CaseInsensitive) == 0)
            hasDatabase = true;
    }
    if (!hasDatabase)
        return failWith(failure, RestoreProblem::NoDatabase, archive);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name =
            normalised(QString::fromUtf8(zip_get_name(zip.handle(), zip_uint64_t(i), 0)));
        const QString path = stageDb + u'/' + name;
        // Names ending in a slash are folder entries and are only created.
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(path))
                return failWith(failure, RestoreProblem::CannotPrepare, path);
            continue;
        }
        // Names that isTransientFile accepts are not extracted.
        if (isTransientFile(name))
            continue;
        // Parent folders are created because an archive need not list folder entries before the
        // files in them.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return failWith(failure, RestoreProblem::CannotPrepare, path);
        if (!extractEntry(zip.handle(), zip_uint64_t(i), path, failure))
            return false;
    }
    return true;
}

QString stagedMainDatabase(const QString& stageDb) {
    // QDir name filters ignore case unless told otherwise, so this finds the file under the
    // archive's own spelling. A missing file gives an empty path, which verifyStagedDatabase
    // reports as NoDatabase.
    const QStringList names =
        QDir(stageDb).entryList({QLatin1String(kMainDatabaseName)}, QDir::Files);
    return names.isEmpty() ? QString() : stageDb + u'/' + names.first();
}

bool verifyStagedDatabase(const QString& path, const QByteArray& key, RestoreFailure* failure) {
    if (path.isEmpty())
        return failWith(failure, RestoreProblem::NoDatabase, QString());
    Database db;
    QString error;
    if (!db.open(path, key, Database::OpenMode::ExistingOnly, &error)) {
        const StoreProblem why = diagnoseDatabaseFile(path, db.lastErrorCode(), error).problem;
        // Only a wrong key or a foreign file are told apart; any other open failure counts as
        // damage.
        return failWith(failure,
                        why == StoreProblem::WrongKey  ? RestoreProblem::WrongKey
                        : why == StoreProblem::NotOurs ? RestoreProblem::NotOurs
                                                       : RestoreProblem::Damaged,
                        error);
    }
    QueryResult check;
    if (!db.select(QStringLiteral("PRAGMA integrity_check"), {}, check, &error))
        return failWith(failure, RestoreProblem::Damaged, error);
    // integrity_check returns a single "ok" row when the file is sound. Otherwise its first row,
    // the first problem found, is reported.
    const QString verdict =
        check.rows.isEmpty() ? QString() : check.rows.first().value(0).toString();
    if (verdict != QLatin1String("ok"))
        return failWith(failure, RestoreProblem::Damaged, verdict);
    const int version = db.userVersion();
    // A user_version of 0, or one newer than this program's schema, is treated as not this
    // system's database.
    if (version < 1 || version > mainSchemaVersion())
        return failWith(failure, RestoreProblem::NotOurs,
                        QStringLiteral("user_version %1").arg(version));
    return true;
}

// Copies the live files of DB into a new dated folder of Bak.
bool keepCurrentData(const QString& programFolder, QString* savedCopy, RestoreFailure* failure) {
    const QString dbFolder = resolveInFolder(programFolder, QStringLiteral("DB"));
    const QString base = resolveInFolder(programFolder, QStringLiteral("Bak")) +
                         QStringLiteral("/DB-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // If the timestamped folder already exists, -2, -3 and so on are appended until an unused name
    // is found.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (!makePrivateFolder(target))
        return failWith(failure, RestoreProblem::CannotPrepare, target);
    const QDir root(dbFolder);
    // Links are skipped; hidden files are kept.
    QDirIterator it(dbFolder, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Lock files are left out of the copy.
        if (relative.startsWith(QLatin1String("ZYDB.lck"), Qt::CaseInsensitive))
            continue;
        const QString copy = target + u'/' + relative;
        // Any failed copy stops the restore before the ready marker is written. The partial copy
        // stays in Bak.
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(path, copy))
            return failWith(failure, RestoreProblem::CannotPrepare, copy);
    }
    if (savedCopy)
        *savedCopy = target;
    return true;
}

bool markReady(const QString& programFolder) {
    QSaveFile marker(stageFolder(programFolder) + u'/' + QLatin1String(kReadyMarker));
    // Only the marker's existence matters. QSaveFile::commit makes it appear whole or not at all.
    return marker.open(QIODevice::WriteOnly) && marker.write("restore\n") > 0 && marker.commit();
}

// Moves every staged file over DB; a file already moved is no longer staged,
// so running this again after an interruption goes on where it stopped.
bool moveStagedFiles(const QString& programFolder, QString* error) {
    const QString stageDb = stagedDbFolder(programFolder);
    const QString dbFolder = resolveInFolder(programFolder, QStringLiteral("DB"));
    const QDir root(stageDb);
    QDirIterator it(stageDb, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QString target = resolveInFolder(dbFolder, relative);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        // A journal left beside the old database must never be played into the new one.
        if (isDatabaseFile(relative))
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                QFile::remove(target + QLatin1String(suffix));
        // moveIntoPlace removes the staged file as it moves, which is what lets a later run
        // resume.
        if (!moveIntoPlace(path, target, error))
            return false;
    }
    // The stage, and with it the marker, is removed only after every file has moved. If it cannot
    // be removed, false is returned and the next start tries again.
    return QDir(stageFolder(programFolder)).removeRecursively();
}

}  // namespace

// Only Interrupted has its own full text without "现有数据没有改变", because by then DB may be partly
// replaced.
QString restoreFailureText(const RestoreFailure& failure) {
    QString reason;
    switch (failure.problem) {
        case RestoreProblem::None:
            return QString();
        case RestoreProblem::Unreadable:
            reason = QStringLiteral("备份文件不完整或已损坏，无法读取。");
            break;
        case RestoreProblem::UnsafeEntry:
            reason = QStringLiteral("备份文件中有指向数据目录之外的项目（%1），已拒绝。")
                         .arg(failure.detail);
            break;
        case RestoreProblem::NoDatabase:
            reason = QStringLiteral("备份文件中没有数据库文件。");
            break;
        case RestoreProblem::WrongKey:
            reason = QStringLiteral("备份文件中的数据库不能用本机的数据库密钥打开。");
            break;
        case RestoreProblem::Damaged:
            reason = QStringLiteral("备份文件中的数据库已损坏，没有通过完整性检查。");
            break;
        case RestoreProblem::NotOurs:
            reason = QStringLiteral("备份文件中的数据库不是本系统的，或来自更新版本的软件。");
            break;
        case RestoreProblem::CannotPrepare:
            reason = QStringLiteral("无法写入程序目录（%1），请确认磁盘空间和写入权限。")
                         .arg(failure.detail);
            break;
        case RestoreProblem::Interrupted:
            return QStringLiteral(
                "数据文件还原失败，确认选择的文件是本系统自动升级文件，或该自动升级文件已损坏！\r"
                "软件将关闭，请手工重新启动系统。");
    }
    return reason + QStringLiteral("\r现有数据没有改变。");
}

bool restoreBackupArchive(const QString& programFolder, const QString& archive,
                          const QByteArray& key, RestoreFailure* failure, QString* savedCopy) {
    QString error;
    // A pending restore is finished or discarded before a new stage is built over it.
    if (!finishInterruptedRestore(programFolder, &error))
        return failWith(failure, RestoreProblem::CannotPrepare, error);
    const QString stageDb = stagedDbFolder(programFolder);
    if (!QDir().mkpath(stageDb))
        return failWith(failure, RestoreProblem::CannotPrepare, stageDb);
    // Short-circuit order matters: the live data is copied and the marker written only after the
    // archive has passed every check.
    if (!unpackIntoStage(archive, stageDb, failure) ||
        !verifyStagedDatabase(stagedMainDatabase(stageDb), key, failure) ||
        !keepCurrentData(programFolder, savedCopy, failure) || !markReady(programFolder)) {
        // markReady leaves no problem of its own, so an unset failure is reported as CannotPrepare
        // on the stage folder.
        if (failure && !failure->failed())
            *failure = {RestoreProblem::CannotPrepare, stageFolder(programFolder)};
        // Dropping the stage keeps a later run from finishing this one. The result is ignored
        // here, and finishInterruptedRestore retries the removal.
        QDir(stageFolder(programFolder)).removeRecursively();
        return false;
    }
    // Past the marker a failure is Interrupted, and the stage is kept so the next call completes
    // the move.
    if (!moveStagedFiles(programFolder, &error))
        return failWith(failure, RestoreProblem::Interrupted, error);
    return true;
}

bool finishInterruptedRestore(const QString& programFolder, QString* error) {
    const QString stage = stageFolder(programFolder);
    // No stage folder means no restore is pending.
    if (!QFileInfo::exists(stage))
        return true;
    if (QFileInfo::exists(stage + u'/' + QLatin1String(kReadyMarker)))
        return moveStagedFiles(programFolder, error);
    // Stopped before the archive passed its checks: DB was never touched.
    if (QDir(stage).removeRecursively())
        return true;
    if (error)
        *error = QStringLiteral("cannot remove %1").arg(stage);
    return false;
}

}  // namespace kelvane
