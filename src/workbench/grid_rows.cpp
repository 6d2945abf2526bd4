/*
 * Runs one parameterised statement and fills `out` with every column name and row. If the
 * statement reports failure after stepping, `out` is emptied again and false is returned.
 */
#include "workbench/grid_rows.h"

#include "frame/database.h"

namespace kelvane {

bool queryGridRows(Database& db, const QString& sql, const QVariantList& params, GridRows& out) {
    out = {};
    Statement st(db, sql, params);
    const int columns = st.columnCount();
    for (int c = 0; c < columns; ++c)
        out.fields << st.columnName(c);
    while (st.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << st.value(c);
        out.rows << std::move(row);
    }
    if (!st.ok()) {
        out = {};
        return false;
    }
    return true;
}

}  // namespace kelvane
