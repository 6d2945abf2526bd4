/*
 * Captures the data module's database path and key on one thread, so a separate read-only
 * connection can be opened from them later.
 */
#include "frame/reading_connection.h"

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/settings.h"

namespace kelvane {

ReadingConnection ReadingConnection::ofDataModule() {
    if (!DM().isOpen())
        return {};
    return {DM().db().path(), Settings::databaseKey()};
}

bool ReadingConnection::open(Database& db, QString* error) const {
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("the data module has no open database");
        return false;
    }
    if (!db.open(path, key, Database::OpenMode::ExistingOnly, error))
        return false;
    // query_only makes SQLite refuse writes on this connection. If it cannot be set, the
    // connection is closed instead of being left writable.
    if (!db.exec(QStringLiteral("PRAGMA query_only=1"), {}, error)) {
        db.close();
        return false;
    }
    return true;
}

}  // namespace kelvane
