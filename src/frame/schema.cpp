/*
 * Creates and upgrades the program's keyed database files from scripts in the compiled resources.
 * The main database's version is 1 plus the number of migration steps. A new file runs schema.sql
 * followed by every step and is stamped with that version. migrateDatabase reads the stored user
 * version, refuses files that are unversioned or newer, and copies the file to a timestamped
 * backup. It then runs each missing step in its own transaction, raising the version after each.
 * The regions database has one script, which is rerun on existing files and followed by filling
 * the region data.
 */
#include "frame/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/compiled_resources.h"
#include "frame/database.h"
#include "frame/database_backup.h"
#include "frame/durable_files.h"
#include "frame/regions_data.h"

namespace kelvane {

namespace {

// Registers the shipped resources before opening. An unreadable resource yields an empty string,
// which callers treat as missing.
QString resourceText(const QString& name) {
    ensureShippedResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Resources of the changes after the first released schema (schema.sql), in order:
// entry i leads from version i + 1 to i + 2.
const QStringList& migrations() {
    // With these three entries the main schema is version 4; a file at version 2 runs entries 1
    // and 2 to get there.
    static const QStringList list = {
        QStringLiteral(":/sql/migrations/2_unique_loan_numbers.sql"),
        QStringLiteral(":/sql/migrations/3_unique_financing_numbers.sql"),
        QStringLiteral(":/sql/migrations/4_sms_account_password.sql"),
    };
    return list;
}

QStringList shippedSteps() {
    QStringList steps;
    for (const QString& resource : migrations())
        steps << resourceText(resource);
    return steps;
}

// A missing script must not pass for a step that changes nothing.
bool everyStepHasAScript(const QStringList& steps, int fromVersion, QString* error) {
    // Versions are 1-based and the step leaving version v is steps[v-1]; with three steps and
    // fromVersion 2, indexes 1 and 2 are checked. A whitespace-only script counts as missing.
    for (int from = fromVersion; from <= steps.size(); ++from) {
        if (steps.at(from - 1).trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("no script for the migration from schema version %1 to %2")
                             .arg(from)
                             .arg(from + 1);
            return false;
        }
    }
    return true;
}

MigrationResult failed(QString* error, const QString& message) {
    if (error)
        *error = message;
    return MigrationResult::Failed;
}

bool createFromScript(const QString& path, const QByteArray& key, const QString& script,
                      int version, StoreFailure* failure) {
    // An existing file is never overwritten.
    if (QFileInfo::exists(path)) {
        if (failure)
            *failure = {StoreProblem::AlreadySetUp, path, QStringLiteral("the file exists")};
        return false;
    }
    if (script.isEmpty()) {
        if (failure)
            *failure = {StoreProblem::Other, path, QStringLiteral("schema resource missing")};
        return false;
    }
    Database db;
    bool done = db.open(path, key, Database::OpenMode::CreateIfMissing);
    if (done) {
        makePrivateFile(path);
        Transaction tx(db);
        // Script and version stamp share one transaction. On any failure the half-made file is
        // closed and deleted, so a retry starts from no file.
        done = db.execScript(script) && db.setUserVersion(version) && tx.commit();
    }
    if (!done) {
        if (failure)
            *failure = failureOf(db, path);
        db.close();
        QFile::remove(path);
    }
    return done;
}

}  // namespace

int mainSchemaVersion() {
    // The first schema is version 1, and each migration adds one.
    return 1 + int(migrations().size());
}

bool createMainDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    // A new file is made the way an old one is led: the first schema, then every step.
    const QStringList steps = shippedSteps();
    QString error;
    if (!everyStepHasAScript(steps, 1, &error)) {
        if (failure)
            *failure = {StoreProblem::Other, path, error};
        return false;
    }
    QString script = resourceText(QStringLiteral(":/sql/schema.sql"));
    // Steps are appended only to a loaded base script; an empty base stays empty so
    // createFromScript reports the resource missing.
    if (!script.isEmpty() && !steps.isEmpty())
        script += u'\n' + steps.join(u'\n');
    return createFromScript(path, key, script, mainSchemaVersion(), failure);
}

MigrationResult migrateMainDatabase(Database& db, const MigrationBackup& backup, QString* error) {
    return migrateDatabase(db, shippedSteps(), backup, error);
}

MigrationResult migrateDatabase(Database& db, const QStringList& steps,
                                const MigrationBackup& backup, QString* error) {
    // The target follows the steps given, not mainSchemaVersion, so a caller may pass its own
    // list.
    const int target = 1 + int(steps.size());
    const int version = db.userVersion();
    // A file never stamped reports SQLite's default user version 0.
    if (version < 1)
        return failed(error, QStringLiteral("not a database of this program"));
    if (version > target) {
        if (error)
            *error = QStringLiteral(
                         "数据库文件的版本（%1）比本程序能使用的版本（%2）新，"
                         "请使用新版本的程序打开它。")
                         .arg(version)
                         .arg(target);
        return MigrationResult::DatabaseNewer;
    }
    // An up-to-date file is left alone, with no backup taken.
    if (version == target)
        return MigrationResult::Done;
    // Only the steps still to run are checked, before any backup or change is made.
    if (!everyStepHasAScript(steps, version, error))
        return MigrationResult::Failed;
    if (!QDir().mkpath(backup.folder))
        return failed(error, QStringLiteral("cannot create %1").arg(backup.folder));
    // A file main.dat at version 2 is copied as main-v2-yyyyMMdd-HHmmss.dat in the backup folder.
    const QString copy =
        QDir(backup.folder)
            .filePath(
                QStringLiteral("%1-v%2-%3.dat")
                    .arg(QFileInfo(db.path()).completeBaseName())
                    .arg(version)
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    if (!backupDatabase(db, copy, backup.key, error))
        return MigrationResult::Failed;
    // Each step commits with its version, so a failure leaves the file at the last finished
    // version and a later run resumes from there.
    for (int from = version; from < target; ++from) {
        Transaction tx(db);
        if (!db.execScript(steps.at(from - 1), error) || !db.setUserVersion(from + 1) ||
            !tx.commit())
            return MigrationResult::Failed;
    }
    return MigrationResult::Done;
}

// ensureRegionsDatabase runs only once the file exists, so it reapplies the script and fills the
// data rather than creating again.
bool createRegionsDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    return createFromScript(path, key, resourceText(QStringLiteral(":/sql/regions_schema.sql")), 1,
                            failure) &&
           ensureRegionsDatabase(path, key, failure);
}

bool ensureRegionsDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    // Creating calls back here after the file exists, so this recursion goes one round only.
    if (!QFileInfo::exists(path))
        return createRegionsDatabase(path, key, failure);
    Database db;
    // An older or damaged file may lack the tables; the script only adds what is missing.
    if (db.open(path, key, Database::OpenMode::ExistingOnly) &&
        db.execScript(resourceText(QStringLiteral(":/sql/regions_schema.sql"))) &&
        fillRegionsIfEmpty(db))
        return true;
    // A failed open, script or fill is reported from the database's own state.
    if (failure)
        *failure = failureOf(db, path);
    return false;
}

}  // namespace kelvane
