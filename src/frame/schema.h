#pragma once

#include <QByteArray>
#include <QString>

#include "frame/store_failure.h"

namespace kelvane {

class Database;

// Schema version a new database is created at; migrations lead older files here.
int mainSchemaVersion();

// Creates a new encrypted main database with every table and its TPara row.
// Refuses when the file exists.
bool createMainDatabase(const QString& path, const QByteArray& key,
                        StoreFailure* failure = nullptr);
// Applies the numbered migrations from the file's PRAGMA user_version on, in one
// transaction each.
bool migrateMainDatabase(Database& db, QString* error = nullptr);

// Creates the regions database (provinces, cities, districts) filled with the
// national list. Refuses when the file exists.
bool createRegionsDatabase(const QString& path, const QByteArray& key,
                           StoreFailure* failure = nullptr);
// Creates the regions database when missing and fills it when its tables are
// empty (start-up uses this, so a folder from an older build gets the list).
bool ensureRegionsDatabase(const QString& path, const QByteArray& key,
                           StoreFailure* failure = nullptr);

}  // namespace kelvane
