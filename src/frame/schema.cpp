#include "frame/schema.h"

#include <QFile>
#include <QFileInfo>

#include "frame/compiled_resources.h"
#include "frame/database.h"
#include "frame/durable_files.h"
#include "frame/regions_data.h"

namespace kelvane {

namespace {

QString resourceText(const QString& name) {
    ensureShippedResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Changes after the first released schema, in order: entry i leads from
// version i + 1 to i + 2.
const QStringList& migrations() {
    static const QStringList list = {
        QStringLiteral(":/sql/migrations/2_unique_loan_numbers.sql"),
    };
    return list;
}

bool createFromScript(const QString& path, const QByteArray& key, const QString& script,
                      int version, StoreFailure* failure) {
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
    return 1 + int(migrations().size());
}

bool createMainDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    return createFromScript(path, key, resourceText(QStringLiteral(":/sql/schema.sql")),
                            mainSchemaVersion(), failure);
}

bool migrateMainDatabase(Database& db, QString* error) {
    int version = db.userVersion();
    if (version < 1) {
        if (error)
            *error = QStringLiteral("not a database of this program");
        return false;
    }
    while (version < mainSchemaVersion()) {
        Transaction tx(db);
        if (!db.execScript(resourceText(migrations().at(version - 1)), error) ||
            !db.setUserVersion(version + 1) || !tx.commit())
            return false;
        ++version;
    }
    return true;
}

bool createRegionsDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    return createFromScript(path, key, resourceText(QStringLiteral(":/sql/regions_schema.sql")), 1,
                            failure) &&
           ensureRegionsDatabase(path, key, failure);
}

bool ensureRegionsDatabase(const QString& path, const QByteArray& key, StoreFailure* failure) {
    if (!QFileInfo::exists(path))
        return createRegionsDatabase(path, key, failure);
    Database db;
    // An older or damaged file may lack the tables; the script only adds what is missing.
    if (db.open(path, key, Database::OpenMode::ExistingOnly) &&
        db.execScript(resourceText(QStringLiteral(":/sql/regions_schema.sql"))) &&
        fillRegionsIfEmpty(db))
        return true;
    if (failure)
        *failure = failureOf(db, path);
    return false;
}

}  // namespace kelvane
