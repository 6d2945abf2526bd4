#include "frame/database_backup.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include "frame/database.h"

namespace kelvane {

bool backupDatabase(Database& source, const QString& targetPath, const QByteArray& key,
                    QString* error) {
    if (QFileInfo::exists(targetPath)) {
        if (error)
            *error = QStringLiteral("%1 already exists").arg(targetPath);
        return false;
    }
    bool copied = false;
    {
        Database target;
        if (!target.open(targetPath, key, Database::OpenMode::CreateIfMissing, error))
            return false;
        sqlite3_backup* backup =
            sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (backup) {
            // All pages in one step: the source stays readable to this connection meanwhile.
            sqlite3_backup_step(backup, -1);
            copied = sqlite3_backup_finish(backup) == SQLITE_OK;
        }
        if (!copied && error)
            *error = QStringLiteral("backup to %1 failed: %2")
                         .arg(targetPath, target.lastErrorMessage());
    }
    if (!copied)
        QFile::remove(targetPath);
    return copied;
}

}  // namespace kelvane
