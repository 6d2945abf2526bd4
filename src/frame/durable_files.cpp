/*
 * Replaces files so the result survives a crash, and narrows folders and files to their owner.
 * moveIntoPlace renames a finished file over its target, then calls syncFolder on the target's
 * folder so the new entry itself reaches the disk. makePrivateFolder and makePrivateFile only set
 * permission bits: owner and user bits, never group or other.
 */
#include "frame/durable_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvane {

namespace {

// POSIX keeps a rename in the folder's entry, which needs its own flush;
// elsewhere the rename call is already durable.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    // Opening the folder read-only is enough to fsync it. When it cannot be opened the flush is
    // skipped, and the move still reports success.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Group and other bits stay clear, so only the owner can list, enter or change the folder.
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

}  // namespace

bool moveIntoPlace(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, and rename replaces an existing
    // target.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec) {
        if (error)
            *error = QStringLiteral("cannot move %1 to %2: %3")
                         .arg(from, to, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    // The target's folder is synced, since that is where the renamed entry now lives.
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool makePrivateFolder(const QString& path, QString* error) {
    const QFileInfo info(path);
    // An existing folder skips creation; otherwise its parents are made first, then the folder
    // itself with owner-only bits.
    if (!info.isDir() && (!QDir().mkpath(info.absolutePath()) ||
                          !QDir().mkdir(info.absoluteFilePath(), kOwnerFolder))) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(path);
        return false;
    }
    // Also narrows an existing folder; the result is not checked, so this step cannot fail the
    // call.
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

bool makePrivateFile(const QString& path) {
    return QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

}  // namespace kelvane
