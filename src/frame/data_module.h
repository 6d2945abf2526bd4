#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "frame/database.h"

namespace kelvane {

// The data module: owns the one connection of the process and the shared query
// routines every screen uses. The routines never raise and never show a message.
class TDM {
  public:
    // ADOLocal: the one database connection.
    Database& db() { return ADOLocal; }
    bool isOpen() const { return ADOLocal.isOpen(); }

    // Opens DB/ZYDB.dat of the program folder with the configured key, brings its
    // schema up to date and opens dsPara. False when the file could not be opened;
    // the file is then left exactly as it was.
    bool DataModuleCreate(const QString& programFolder, QString* error = nullptr);
    // The last DataModuleCreate refused a database that a later program changed; its
    // error is then the message to show.
    bool refusedNewerDatabase() const { return databaseNewer_; }
    void close();

    // Runs a statement without result; false on any error.
    bool ExecASQL(const QString& sql, const SqlParams& params = {});
    // First column of the first row as text; empty on no row, null or any error.
    QString GetDataBySQL(const QString& sql, const SqlParams& params = {});
    // Adds the first column of every row, skipping empty values; an error ends the
    // filling and keeps what was added.
    void GetDataBySQLToItems(const QString& sql, QStringList& items, bool clear,
                             const SqlParams& params = {});

    // dsPara: the one TPara row.
    bool openPara();
    void closePara() { paraOpen_ = false; }
    bool isParaOpen() const { return paraOpen_; }
    const QVariantMap& paraRow() const { return paraRow_; }

  private:
    Database ADOLocal;
    QVariantMap paraRow_;
    bool paraOpen_ = false;
    bool databaseNewer_ = false;
};

// The process's data module.
TDM& DM();

// Edition from the marker files DB/TP1.Dll, DB/TP2.Dll, DB/TP3.Dll: a later
// marker overrides an earlier one; 0 when there is none.
int editionFromMarkers(const QString& programFolder);
// Application title of an edition.
QString editionTitle(int edition);

}  // namespace kelvane
