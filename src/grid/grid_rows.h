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

// Runs a query into rows; false on any error (rows then empty).
bool queryGridRows(Database& db, const QString& sql, const QVariantList& params, GridRows& out);

}  // namespace kelvane
