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

bool TDM::DataModuleCreate(const QString& programFolder, StoreFailure* failure) {
    close();
    const QString path = resolveInFolder(programFolder, QStringLiteral("DB/ZYDB.dat"));
    // SQLite would take an empty file for a new database of no tables.
    if (QFileInfo(path).size() == 0) {
        if (failure)
            *failure = diagnoseDatabaseFile(path, 0, QString());
        return false;
    }
    // While a re-encryption is under way the file may already carry the new key.
    QByteArray key = Settings::databaseKey();
    const QByteArray pending = Settings::pendingDatabaseKey();
    if (!ADOLocal.open(path, key, Database::OpenMode::ExistingOnly)) {
        key = pending;
        if (pending.isEmpty() || !ADOLocal.open(path, pending, Database::OpenMode::ExistingOnly)) {
            if (failure)
                *failure = diagnoseDatabaseFile(path, ADOLocal.lastErrorCode(),
                                                ADOLocal.lastErrorMessage());
            return false;
        }
    }
    QString error;
    const MigrationResult migrated = migrateMainDatabase(
        ADOLocal, {resolveInFolder(programFolder, QStringLiteral("Bak")), key}, &error);
    if (migrated != MigrationResult::Done) {
        if (failure) {
            *failure = failureOf(ADOLocal, path);
            if (migrated == MigrationResult::DatabaseNewer)
                *failure = {StoreProblem::DatabaseNewer, path, error};
            // An encrypted database without our schema version is someone else's.
            else if (ADOLocal.userVersion() == 0)
                *failure = {StoreProblem::NotOurs, path, error};
            else if (failure->problem == StoreProblem::Other)
                failure->detail = error;
        }
        ADOLocal.close();
        return false;
    }
    openPara();
    return true;
}

void TDM::close() {
    paraOpen_ = false;
    para_ = Parameters();
    ADOLocal.close();
}

bool TDM::ExecASQL(const QString& sql, const SqlParams& params) {
    return ADOLocal.exec(sql, params);
}

QString TDM::GetDataBySQL(const QString& sql, const SqlParams& params) {
    Statement st(ADOLocal, sql, params);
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
    paraOpen_ = false;
    if (!readParameters(ADOLocal, para_))
        return false;
    paraOpen_ = true;
    return true;
}

int editionFromMarkers(const QString& programFolder) {
    int edition = 0;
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
