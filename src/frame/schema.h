#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvane {

class Database;

// Schema version a new database is created at; migrations lead older files here.
int mainSchemaVersion();

// Creates a new encrypted main database with every table and its TPara row.
// Refuses when the file exists.
bool createMainDatabase(const QString& path, const QByteArray& key, QString* error = nullptr);

enum class MigrationResult {
    Done,           // the file is at the program's version (it may have been already)
    DatabaseNewer,  // a later program changed the file: refused, nothing touched
    Failed,
};

// Where the file is copied before the first migration step changes it.
struct MigrationBackup {
    QString folder;  // the program folder's Bak
    QByteArray key;  // the database's own key, so the copy opens like the original
};

// Brings the file from its PRAGMA user_version to mainSchemaVersion() with the
// shipped migrations (see migrateDatabase).
MigrationResult migrateMainDatabase(Database& db, const MigrationBackup& backup,
                                    QString* error = nullptr);
// Runs the steps that lead the file to version steps.size() + 1: step i leads from
// version i + 1 to i + 2, in one transaction each. Every step that is due must have a
// script, or nothing runs; before the first step the file is copied into the backup
// folder. A file newer than the steps reach is refused with a message for the user.
MigrationResult migrateDatabase(Database& db, const QStringList& steps,
                                const MigrationBackup& backup, QString* error = nullptr);

// Creates the regions database (provinces, cities, districts) filled with the
// national list. Refuses when the file exists.
bool createRegionsDatabase(const QString& path, const QByteArray& key, QString* error = nullptr);
// Creates the regions database when missing and fills it when its tables are
// empty (start-up uses this, so a folder from an older build gets the list).
bool ensureRegionsDatabase(const QString& path, const QByteArray& key, QString* error = nullptr);

}  // namespace kelvane
