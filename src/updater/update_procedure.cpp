/*
 * Runs one update of a program folder as steps the window calls in order. The steps are: open the
 * keyed database and read its ClientVer; online, fetch the list and its signature files; load and
 * verify the list from NetUpdate or a package folder; take the folder; online, download the
 * selected files; then apply. The steps share state through members. loadList fills source_,
 * entries_, newVersion_ and manifest_, which downloadFiles, verifyFiles and apply read.
 * openDatabase's db_ and key_ serve the backup, the scripts and the version record.
 */
#include "updater/update_procedure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

#include "frame/database_backup.h"
#include "frame/file_utils.h"
#include "frame/folder_lock.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "frame/store_failure.h"
#include "updater/sql_script_runner.h"
#include "updater/update_download.h"
#include "updater/update_list.h"
#include "updater/workstation_stop.h"

namespace kelvane {

namespace {

// No update server is published yet: an address that never resolves sends the
// updater to its offline branch until the publisher sets one.
constexpr char kPublisherServer[] = "https://update.kelvane.invalid";
constexpr char kServerFolder[] = "/TaseJD/";
// How long endWorkstationOf is given to end the running workstation.
constexpr int kWorkstationEndWaitMs = 10000;

const QString kNothingNewer = QStringLiteral("没有需要更新的内容，您的版本已经是最新！");
const QString kNotVerified =
    QStringLiteral("更新文件的数字签名校验失败，更新已停止，没有更改任何内容！");

QUrl serverFile(const QUrl& base, const QString& relative) {
    QUrl url = base;
    QString path = url.path();
    // The trailing slash is dropped so the join never doubles it. For example, base path "/x/" and
    // "SQL/a.sql" give "/x/TaseJD/SQL/a.sql".
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QLatin1String(kServerFolder) + relative);
    return url;
}

}  // namespace

UpdateProcedure::UpdateProcedure(const QString& programFolder, Observer observer)
    : folder_(asFolderPath(programFolder)), observer_(std::move(observer)) {}

UpdateProcedure::~UpdateProcedure() = default;

QUrl UpdateProcedure::serverAddress() {
    // A non-empty environment value takes precedence over the built-in address.
    const QByteArray configured = qgetenv("KELVANE_UPDATE_SERVER");
    return QUrl(
        QString::fromUtf8(configured.isEmpty() ? QByteArray(kPublisherServer) : configured));
}

bool UpdateProcedure::serverReachable(const QUrl& base) {
    // A literal IP address parses to a non-null QHostAddress and needs no lookup. A host name goes
    // through a blocking lookup.
    if (!QHostAddress(base.host()).isNull())
        return true;
    const QHostInfo info = QHostInfo::fromName(base.host());
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

QString UpdateProcedure::downloadFolder() const {
    return folder_ + QStringLiteral("NetUpdate");
}

QString UpdateProcedure::status(const QString& text) const {
    if (observer_.status)
        observer_.status(text);
    return QString();
}

QString UpdateProcedure::openDatabase() {
    // The key is kept for the backup and for reopening the database in apply.
    key_ = Settings::databaseKey();
    if (db_.open(resolveInFolder(folder_, QStringLiteral("DB/ZYDB.dat")), key_,
                 Database::OpenMode::ExistingOnly))
        return QString();
    return QStringLiteral("连接数据库失败，请首先确认软件是否正确安装！");
}

QString UpdateProcedure::readCurrentVersion() {
    QueryResult r;
    // An empty TPara counts as a read error, since the version is taken from its first row.
    if (!db_.select(QStringLiteral("Select ClientVer from TPara"), {}, r) || r.rows.isEmpty())
        return QStringLiteral("读取数据库参数表发生错误！");
    currentVersion_ = r.rows.first().value(0).toString();
    return QString();
}

bool UpdateProcedure::download(const QUrl& url, const QString& localFile, QString* message) {
    QByteArray body;
    if (!downloadToMemory(url, &body, observer_.progress))
        return false;
    const QString dir = QFileInfo(localFile).absolutePath();
    QFile out(localFile);
    // A missing folder is created, and a short write also fails. message is set only on local file
    // failures, so a failed download leaves it empty.
    if ((!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) ||
        !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(body) != body.size()) {
        *message = QStringLiteral("创建本地文件失败，请以管理员身份登陆操作系统！");
        return false;
    }
    return true;
}

QString UpdateProcedure::fetchList(const QUrl& base) {
    status(QStringLiteral("正在连机获取更新目录！"));
    const QString local = downloadFolder();
    QString message;
    // The marker's presence on the server means a publication is in progress. A successful
    // download stops the update, and only a failed one lets it go on.
    if (download(serverFile(base, QStringLiteral("NowUpLoad.txt")), local + "/NowUpLoad.txt",
                 &message))
        return QStringLiteral("服务器正在发布更新文件，请稍后再更新数据！");
    // loadList needs all three files. The first failure stops here, and message is prefixed only
    // when a local file could not be written.
    for (const char* name : {kUpdateListName, kUpdateManifestName, kUpdateSignatureName}) {
        if (!download(serverFile(base, QLatin1String(name)), local + u'/' + QLatin1String(name),
                      &message)) {
            const QString failed =
                QStringLiteral("下载更新目录文件失败！确认您的电脑已经连接到Internet");
            return message.isEmpty() ? failed : message + u'\r' + failed;
        }
    }
    return QString();
}

QString UpdateProcedure::loadList(const QString& sourceFolder) {
    source_ = sourceFolder;
    const QDir dir(sourceFolder);
    // The raw bytes are hashed against the manifest while the decoded lines drive the selection;
    // both come from the same file.
    const auto listBytes = readFileBytes(dir.filePath(QLatin1String(kUpdateListName)));
    const auto manifest = readFileBytes(dir.filePath(QLatin1String(kUpdateManifestName)));
    const auto signature = readFileBytes(dir.filePath(QLatin1String(kUpdateSignatureName)));
    const auto lines = readUpdateList(dir.filePath(QLatin1String(kUpdateListName)));
    status(QStringLiteral("获取更新目录成功！正在校验更新信息……"));
    QString error;
    // A missing file, a signature from no trusted key, or a list whose hash differs from the
    // manifest's all give the same refusal, and nothing has been changed yet.
    if (!listBytes || !manifest || !signature || !lines ||
        !manifest_.load(*manifest, *signature, trustedUpdateKeys(), &error) ||
        !manifest_.listMatches(*listBytes))
        return kNotVerified;
    // The selection compares against currentVersion_, so readCurrentVersion must have run before.
    const UpdateSelection selection = selectUpdates(*lines, currentVersion_);
    entries_ = selection.entries;
    newVersion_ = selection.newVersion;
    // One malformed or escaping entry refuses the whole update. This is what lets later steps
    // dereference parseUpdateEntry without checking.
    for (const QString& entry : entries_)
        if (!parseUpdateEntry(entry))
            return kNotVerified;
    // Nothing newer is also a non-empty result, so the window ends without applying anything.
    return entries_.isEmpty() ? kNothingNewer : QString();
}

QString UpdateProcedure::takeProgramFolder() {
    // The lock stays held in lock_ for the rest of the procedure. On failure, reset releases it.
    lock_ = std::make_unique<ProgramFolderLock>(folder_);
    StoreFailure failure;
    if (endWorkstationOf(folder_, kWorkstationEndWaitMs) && lock_->acquire(2000, &failure))
        return QString();
    lock_.reset();
    return QStringLiteral("请先关闭正在运行的民间借贷管理软件，然后再升级！");
}

QString UpdateProcedure::downloadFiles(const QUrl& base) {
    status(QStringLiteral("开始下载文件……"));
    for (const QString& entry : entries_) {
        const UpdateEntry e = *parseUpdateEntry(entry);
        const QString kind = e.kind.toUpper();
        // Entries of any other kind are listed but not downloaded.
        if (kind != QLatin1String("CLIENT") && kind != QLatin1String("SQL"))
            continue;
        status(QStringLiteral("开始下载") + e.remoteName + QStringLiteral("……"));
        QString message;
        if (!download(serverFile(base, kind + u'/' + e.remoteName),
                      downloadFolder() + u'/' + kind + u'/' + e.localName, &message)) {
            const QString failed =
                QStringLiteral("下载文件") + e.remoteName + QStringLiteral("失败！");
            return message.isEmpty() ? failed : message + u'\r' + failed;
        }
    }
    return QString();
}

QString UpdateProcedure::verifyFiles() const {
    for (const QString& entry : entries_) {
        const UpdateEntry e = *parseUpdateEntry(entry);
        // Only entries beginning with exactly "[SQL]" or "[CLIENT]" are checked here, and apply
        // acts on the same entries.
        if (!entry.startsWith(QLatin1String("[SQL]")) &&
            !entry.startsWith(QLatin1String("[CLIENT]")))
            continue;
        const auto bytes = readFileBytes(QDir(source_).filePath(e.kind + u'/' + e.localName));
        // The manifest is keyed by the entry text, so a file must match the hash signed for that
        // very entry. One mismatch stops the update before any change.
        if (!bytes || !manifest_.entryMatches(entry, *bytes))
            return QStringLiteral("文件") + e.localName +
                   QStringLiteral("校验失败，更新已停止，没有更改任何内容！");
    }
    return QString();
}

QString UpdateProcedure::apply() {
    // Verification comes first, so a refused file leaves the database and the program files
    // untouched.
    if (const QString refused = verifyFiles(); !refused.isEmpty())
        return refused;
    status(QStringLiteral("文件下载完成，正在更新数据库结构……"));
    // A way back from scripts that cannot be undone one by one.
    const QString bak = resolveInFolder(folder_, QStringLiteral("Bak"));
    QDir().mkpath(bak);
    // The name carries the time to the second, so each run keeps its own copy.
    databaseCopy_ =
        bak + QStringLiteral("/ZYDB-before-update-%1.dat")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString error;
    if (!backupDatabase(db_, databaseCopy_, key_, &error))
        return QStringLiteral("更新前备份数据库失败，更新已停止，没有更改任何内容！");
    // Walking from the end undoes selectUpdates' reversed order, so scripts run in the list file's
    // order.
    for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
        if (!entries_.at(i).startsWith(QLatin1String("[SQL]")))
            continue;
        const QString name = parseUpdateEntry(entries_.at(i))->localName;
        status(QStringLiteral("正在更新脚本：") + name);
        // RunSQLScript reports nothing, so the loop always goes on to the next script.
        RunSQLScript(db_, QDir(source_).filePath(QStringLiteral("SQL/") + name));
        status(QStringLiteral("更新脚本：") + name + QStringLiteral("完成"));
    }
    const QString dbPath = db_.path();
    db_.close();
    db_.open(dbPath, key_, Database::OpenMode::ExistingOnly);
    for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
        if (!entries_.at(i).startsWith(QLatin1String("[CLIENT]")))
            continue;
        const QString name = parseUpdateEntry(entries_.at(i))->localName;
        status(QStringLiteral("正在更新客户端更新文件：") + name);
        const QString from = QDir(source_).filePath(QStringLiteral("CLIENT/") + name);
        // The target resolves inside the program folder; parseUpdateEntry has already refused
        // names that would leave it.
        const QString to = resolveInFolder(folder_, name);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Written beside the old file and renamed over it: a failed copy keeps the old one.
        if (copyFileOverwriting(from, to))
            QFile::setPermissions(to, QFile::permissions(from));
    }
    // The new version is recorded whatever happened to single scripts or copies, so the next run
    // selects only entries above it.
    db_.exec(QStringLiteral("Update TPara Set ClientVer=?"), {newVersion_});
    return QString();
}

}  // namespace kelvane
