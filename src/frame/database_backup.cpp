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
            // All pages in one step, so the copy is one consistent state. While another
            // connection writes, the step is refused (busy or locked); it is tried
            // again for a while instead of giving up or finishing a partial copy.
            constexpr int kAttempts = 100;
            constexpr int kPauseMs = 100;
            int rc = SQLITE_BUSY;
            for (int attempt = 0; attempt < kAttempts; ++attempt) {
                rc = sqlite3_backup_step(backup, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                sqlite3_sleep(kPauseMs);
            }
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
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
