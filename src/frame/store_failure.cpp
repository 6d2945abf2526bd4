#include "frame/store_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <bitset>

#include "frame/database.h"

namespace kelvane {

namespace {

// An encrypted page looks random: nearly every byte value occurs in its first
// kilobyte. Text or an empty structure uses far fewer.
bool looksEncrypted(const QByteArray& head) {
    std::bitset<256> seen;
    for (const char c : head)
        seen.set(static_cast<unsigned char>(c));
    return head.size() >= 1024 && seen.count() >= 160;
}

}  // namespace

StoreProblem problemOfSqliteCode(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
            return StoreProblem::None;
        case SQLITE_FULL:
            return StoreProblem::DiskFull;
        case SQLITE_NOTADB:
            return StoreProblem::WrongKey;
        case SQLITE_CORRUPT:
            return StoreProblem::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreProblem::InUse;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return StoreProblem::NoAccess;
        default:
            return StoreProblem::Other;
    }
}

StoreFailure failureOf(const Database& db, const QString& path) {
    StoreProblem problem = problemOfSqliteCode(db.lastErrorCode());
    if (problem == StoreProblem::None)
        problem = StoreProblem::Other;
    return {problem, path, db.lastErrorMessage()};
}

StoreFailure diagnoseDatabaseFile(const QString& path, int sqliteCode, const QString& detail) {
    const QFileInfo info(path);
    // The file sits in DB/ of the program folder.
    const QString folder = QDir::cleanPath(info.absolutePath() + QStringLiteral("/.."));
    if (!QFileInfo(folder).isDir())
        return {StoreProblem::FolderMissing, folder, detail};
    if (!info.exists())
        return {StoreProblem::NotSetUp, path, QStringLiteral("no database file")};
    if (info.size() == 0)
        return {StoreProblem::NotSetUp, path, QStringLiteral("the file is empty")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StoreProblem::NoAccess, path, file.errorString()};
    const QByteArray head = file.read(1024);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return {StoreProblem::NotOurs, path, QStringLiteral("an unencrypted SQLite database")};
    if (!looksEncrypted(head))
        return {StoreProblem::NotOurs, path, QStringLiteral("not an encrypted database")};
    // Pages are a power of two of at least 512 bytes long.
    if (info.size() % 512 != 0)
        return {StoreProblem::Damaged, path,
                QStringLiteral("%1 bytes is not a whole number of pages").arg(info.size())};
    StoreProblem problem = problemOfSqliteCode(sqliteCode);
    return {problem == StoreProblem::None ? StoreProblem::Other : problem, path, detail};
}

QString failureText(const StoreFailure& f) {
    switch (f.problem) {
        case StoreProblem::None:
            return QString();
        case StoreProblem::FolderMissing:
            return QStringLiteral(
                       "the program folder %1 does not exist: check the path, or "
                       "create the folder with kelvane-cli init --home %1")
                .arg(f.path);
        case StoreProblem::NotSetUp:
            return QStringLiteral(
                       "%1: %2; the folder was never set up or its set-up was "
                       "interrupted: run kelvane-cli init --home with the folder")
                .arg(f.path, f.detail);
        case StoreProblem::AlreadySetUp:
            return QStringLiteral("%1 already holds a database; nothing was changed").arg(f.path);
        case StoreProblem::InUse:
            return QStringLiteral(
                       "%1 is in use by %2: wait until it has finished or close it, "
                       "then try again")
                .arg(f.path, f.detail);
        case StoreProblem::WrongKey:
            return QStringLiteral(
                       "the database key does not open %1 (%2): the file was made or rekeyed with "
                       "another key, or its first page is damaged; set the key it was made with "
                       "(the workstation's setting or KELVANE_DB_KEY), or restore a backup")
                .arg(f.path, f.detail);
        case StoreProblem::NotOurs:
            return QStringLiteral(
                       "%1 is not a database of this program (%2): restore the "
                       "program's own file from a backup, or move this file away and "
                       "run kelvane-cli init")
                .arg(f.path, f.detail);
        case StoreProblem::Damaged:
            return QStringLiteral("%1 is damaged (%2): restore it from a backup")
                .arg(f.path, f.detail);
        case StoreProblem::DiskFull:
            return QStringLiteral(
                       "the disk holding %1 is full (%2): nothing was stored; free some "
                       "space and try again")
                .arg(f.path, f.detail);
        case StoreProblem::NoAccess:
            return QStringLiteral(
                       "%1 cannot be read or written (%2): check its owner and "
                       "permissions")
                .arg(f.path, f.detail);
        case StoreProblem::Other:
            break;
    }
    return QStringLiteral("%1: %2").arg(f.path, f.detail);
}

QString failureTextChinese(const StoreFailure& f) {
    switch (f.problem) {
        case StoreProblem::None:
            return QString();
        case StoreProblem::FolderMissing:
            return QStringLiteral("程序文件夹不存在：%1。请检查路径。").arg(f.path);
        case StoreProblem::NotSetUp:
            return QStringLiteral(
                       "数据库文件不存在或是空文件（初始化可能被中断）：%1。请重新初始化"
                       "程序文件夹。")
                .arg(f.path);
        case StoreProblem::AlreadySetUp:
            return QStringLiteral("数据库已经存在：%1。没有做任何更改。").arg(f.path);
        case StoreProblem::InUse:
            return QStringLiteral(
                       "程序文件夹正被其他程序使用（%2）：%1。同一程序文件夹同一时间只能"
                       "由一个工作站使用，请先关闭另一个程序。")
                .arg(f.path, f.detail);
        case StoreProblem::WrongKey:
            return QStringLiteral(
                       "数据库密钥无法打开数据库文件：%1。该文件可能是用其他密钥创建或更"
                       "改过密钥的；请使用创建它的密钥，或从备份还原。")
                .arg(f.path);
        case StoreProblem::NotOurs:
            return QStringLiteral("该文件不是本程序的数据库：%1（%2）。请从备份还原。")
                .arg(f.path, f.detail);
        case StoreProblem::Damaged:
            return QStringLiteral("数据库文件已损坏：%1（%2）。请从备份还原。")
                .arg(f.path, f.detail);
        case StoreProblem::DiskFull:
            return QStringLiteral("磁盘空间已满：%1。数据没有保存，请释放磁盘空间后重试。")
                .arg(f.path);
        case StoreProblem::NoAccess:
            return QStringLiteral("没有读写权限：%1（%2）。请检查文件的所有者和权限。")
                .arg(f.path, f.detail);
        case StoreProblem::Other:
            break;
    }
    return QStringLiteral("%1：%2").arg(f.path, f.detail);
}

}  // namespace kelvane
