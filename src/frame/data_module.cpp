/*
 * Holds the process-wide data module: a function-local static TDM that owns the one database
 * connection and a cached copy of the TPara row. DataModuleCreate must run first: it opens the
 * encrypted file, migrates its schema and loads TPara, and the query helpers then run on that
 * connection. The edition is also derived here from marker files.
 */
#include "frame/data_module.h"

#include <QFileInfo>

#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"

namespace kelvane {

TDM& DM() {
    static TDM instance;
    return instance;
}

bool TDM::DataModuleCreate(const QString& programFolder, QString* error) {
    // Closing first lets DataModuleCreate be called again, for instance after a failed open,
    // without keeping an earlier TPara copy.
    close();
    databaseNewer_ = false;
    const QString path = resolveInFolder(programFolder, QStringLiteral("DB/ZYDB.dat"));
    if (!ADOLocal.open(path, Settings::databaseKey(), Database::OpenMode::ExistingOnly, error))
        return false;
    const MigrationResult migrated = migrateMainDatabase(
        ADOLocal, {resolveInFolder(programFolder, QStringLiteral("Bak")), Settings::databaseKey()},
        error);
    databaseNewer_ = migrated == MigrationResult::DatabaseNewer;
    // Any result other than Done closes the connection, so no screen works on a database whose
    // schema was not brought up to date.
    if (migrated != MigrationResult::Done) {
        ADOLocal.close();
        return false;
    }
    openPara();
    return true;
}

void TDM::close() {
    paraOpen_ = false;
    paraRow_.clear();
    ADOLocal.close();
}

bool TDM::ExecASQL(const QString& sql, const SqlParams& params) {
    return ADOLocal.exec(sql, params);
}

QString TDM::GetDataBySQL(const QString& sql, const SqlParams& params) {
    Statement st(ADOLocal, sql, params);
    // No row, NULL and an error all give an empty string, so callers cannot tell them apart from a
    // stored empty text.
    if (!st.next() || st.isNull(0))
        return QString();
    return st.text(0);
}

void TDM::GetDataBySQLToItems(const QString& sql, QStringList& items, bool clear,
                              const SqlParams& params) {
    Statement st(ADOLocal, sql, params);
    if (clear)
        items.clear();
    while (st.next()) {
        const QString v = st.isNull(0) ? QString() : st.text(0);
        if (!v.isEmpty())
            items << v;
    }
}

bool TDM::openPara() {
    QueryResult r;
    paraOpen_ = false;
    if (!ADOLocal.select(QStringLiteral("select * from TPara"), {}, r))
        return false;
    paraRow_.clear();
    // An empty TPara table leaves paraRow_ empty but still counts as open.
    if (!r.rows.isEmpty()) {
        for (int c = 0; c < r.columns.size(); ++c)
            paraRow_.insert(r.columns[c], r.rows.first()[c]);
    }
    paraOpen_ = true;
    return true;
}

int editionFromMarkers(const QString& programFolder) {
    int edition = 0;
    // Markers are checked from 1 to 3, so when several exist the highest number wins.
    for (int n = 1; n <= 3; ++n) {
        if (QFileInfo::exists(resolveInFolder(programFolder, QStringLiteral("DB/TP%1.Dll").arg(n))))
            edition = n;
    }
    return edition;
}

QString editionTitle(int edition) {
    switch (edition) {
        case 1:
            return QStringLiteral("民间借贷管理系统（网络版）");
        case 2:
            return QStringLiteral("民间借贷管理软件");
        case 3:
            return QStringLiteral("民间借贷管理系统（专业版）");
        default:
            return QStringLiteral("塔瑟民间借贷管理软件");
    }
}

}  // namespace kelvane
