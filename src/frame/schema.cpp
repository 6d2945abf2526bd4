#include "frame/schema.h"

#include <QFile>
#include <QFileInfo>

#include "frame/compiled_resources.h"
#include "frame/database.h"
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
    static const QStringList list = {};
    return list;
}

bool createFromScript(const QString& path, const QByteArray& key, const QString& script,
                      int version, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("%1 already exists").arg(path);
        return false;
    }
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("schema resource missing");
        return false;
    }
    Database db;
    if (!db.open(path, key, Database::OpenMode::CreateIfMissing, error))
        return false;
    Transaction tx(db);
    if (!db.execScript(script, error) || !db.setUserVersion(version) || !tx.commit()) {
        db.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

}  // namespace

int mainSchemaVersion() {
    return 1 + int(migrations().size());
}

bool createMainDatabase(const QString& path, const QByteArray& key, QString* error) {
    return createFromScript(path, key, resourceText(QStringLiteral(":/sql/schema.sql")),
                            mainSchemaVersion(), error);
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

bool createRegionsDatabase(const QString& path, const QByteArray& key, QString* error) {
    return createFromScript(path, key, resourceText(QStringLiteral(":/sql/regions_schema.sql")), 1,
                            error) &&
           ensureRegionsDatabase(path, key, error);
}

bool ensureRegionsDatabase(const QString& path, const QByteArray& key, QString* error) {
    if (!QFileInfo::exists(path))
        return createRegionsDatabase(path, key, error);
    Database db;
    if (!db.open(path, key, Database::OpenMode::ExistingOnly, error))
        return false;
    // An older or damaged file may lack the tables; the script only adds what is missing.
    return db.execScript(resourceText(QStringLiteral(":/sql/regions_schema.sql")), error) &&
           fillRegionsIfEmpty(db, error);
}

}  // namespace kelvane
