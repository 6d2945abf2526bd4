#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace kelvane {

class Database;

// Rows of a query as the list grids hold them: field names and values.
struct GridRows {
    QStringList fields;
    QList<QVariantList> rows;
};

// A list's statement with its bound values, built apart from running it so that
// it can be shown and tested.
struct SqlStatement {
    QString sql;
    QVariantList params;
};

// Runs a query into rows; false on any error (rows then empty).
bool queryGridRows(Database& db, const QString& sql, const QVariantList& params, GridRows& out);
bool queryGridRows(Database& db, const SqlStatement& statement, GridRows& out);

}  // namespace kelvane
