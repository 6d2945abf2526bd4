/*
 * Describes a database failure as a StoreFailure (problem, path, detail) and turns it into English
 * or Chinese text. problemOfSqliteCode maps a SQLite result code to a problem.
 * diagnoseDatabaseFile checks the folder and the file's own bytes first, then falls back to that
 * code. failureText and failureTextChinese look up the problem's wording and fill in the path and
 * detail.
 */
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
    // Example: a 1024-byte head using 170 distinct byte values counts as encrypted; a head shorter
    // than 1024 bytes never does, whatever its bytes.
    std::bitset<256> seen;
    for (const char c : head)
        seen.set(static_cast<unsigned char>(c));
    return head.size() >= 1024 && seen.count() >= 160;
}

}  // namespace

StoreProblem problemOfSqliteCode(int code) {
    // Only the low byte is the primary code, so an extended code such as SQLITE_BUSY_SNAPSHOT maps
    // like SQLITE_BUSY.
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
    // A failure is being reported even when the last code is OK, so None becomes Other.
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
    // A missing or empty file means set-up never reached the main database, since that file is
    // created last.
    if (!info.exists())
        return {StoreProblem::NotSetUp, path, QStringLiteral("no database file")};
    if (info.size() == 0)
        return {StoreProblem::NotSetUp, path, QStringLiteral("the file is empty")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StoreProblem::NoAccess, path, file.errorString()};
    const QByteArray head = file.read(1024);
    // The 16-byte plain SQLite header, with its closing zero byte, means the file opens without a
    // key, so it is not one of the program's encrypted files.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return {StoreProblem::NotOurs, path, QStringLiteral("an unencrypted SQLite database")};
    if (!looksEncrypted(head))
        return {StoreProblem::NotOurs, path, QStringLiteral("not an encrypted database")};
    // Pages are a power of two of at least 512 bytes long.
    if (info.size() % 512 != 0)
        return {StoreProblem::Damaged, path,
                QStringLiteral("%1 bytes is not a whole number of pages").arg(info.size())};
    // The SQLite code decides only once the file itself looks plausible, and OK is again counted
    // as Other.
    StoreProblem problem = problemOfSqliteCode(sqliteCode);
    return {problem == StoreProblem::None ? StoreProblem::Other : problem, path, detail};
}

namespace {

// What failed and what to do, %1 the path and %2 the underlying message.
struct Wording {
    StoreProblem problem;
    const char* english;
    const char16_t* chinese;
};

// Entries are looked up by problem; DatabaseNewer passes the detail through as the whole text.
const Wording kWordings[] = {
    {StoreProblem::FolderMissing,
     "the program folder %1 does not exist: check the path, or create the folder with "
     "kelvane-cli init --home %1",
     u"程序文件夹不存在：%1。请检查路径。"},
    {StoreProblem::NotSetUp,
     "%1: %2; the folder was never set up or its set-up was interrupted: run kelvane-cli init "
     "--home with the folder",
     u"数据库文件不存在或是空文件（初始化可能被中断）：%1。请重新初始化程序文件夹。"},
    {StoreProblem::AlreadySetUp, "%1 already holds a database; nothing was changed",
     u"数据库已经存在：%1。没有做任何更改。"},
    {StoreProblem::InUse,
     "%1 is in use by %2: wait until it has finished or close it, then try again",
     u"程序文件夹正被其他程序使用（%2）：%1。同一程序文件夹同一时间只能由一个工作站使用，请先关闭"
     u"另一个程序。"},
    {StoreProblem::WrongKey,
     "the database key does not open %1 (%2): the file was made or rekeyed with another key, or "
     "its first page is damaged; set the key it was made with (the workstation's setting or "
     "KELVANE_DB_KEY), or restore a backup",
     u"数据库密钥无法打开数据库文件：%1。该文件可能是用其他密钥创建或更改过密钥的；请使用创建它的"
     u"密钥，或从备份还原。"},
    {StoreProblem::NotOurs,
     "%1 is not a database of this program (%2): restore the program's own file from a backup, "
     "or move this file away and run kelvane-cli init",
     u"该文件不是本程序的数据库：%1（%2）。请从备份还原。"},
    {StoreProblem::Damaged, "%1 is damaged (%2): restore it from a backup",
     u"数据库文件已损坏：%1（%2）。请从备份还原。"},
    {StoreProblem::DatabaseNewer, "%2", u"%2"},
    {StoreProblem::DiskFull,
     "the disk holding %1 is full (%2): nothing was stored; free some space and try again",
     u"磁盘空间已满：%1。数据没有保存，请释放磁盘空间后重试。"},
    {StoreProblem::NoAccess, "%1 cannot be read or written (%2): check its owner and permissions",
     u"没有读写权限：%1（%2）。请检查文件的所有者和权限。"},
    {StoreProblem::Other, "%1: %2", u"%1：%2"},
};

const Wording* wordingOf(StoreProblem problem) {
    for (const Wording& w : kWordings)
        if (w.problem == problem)
            return &w;
    return nullptr;
}

// One pass over the text, so that a path holding "%2" stays as it is.
QString filledIn(const QString& text, const StoreFailure& f) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // A '%' that is not followed by 1 or 2, or that ends the text, is copied as it is.
        if (text[i] == u'%' && (next == u'1' || next == u'2')) {
            out += next == u'1' ? f.path : f.detail;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

QString failureText(const StoreFailure& f) {
    const Wording* w = wordingOf(f.problem);
    // A problem without a wording gives an empty string, not a general message.
    return w ? filledIn(QString::fromUtf8(w->english), f) : QString();
}

QString failureTextChinese(const StoreFailure& f) {
    const Wording* w = wordingOf(f.problem);
    return w ? filledIn(QString::fromUtf16(w->chinese), f) : QString();
}

}  // namespace kelvane
