/*
 * Runs a select and moves its field names and rows into GridRows; the SqlStatement overload
 * unpacks its text and bound values.
 */
#include "grid/grid_rows.h"

#include "frame/database.h"

namespace kelvane {

bool queryGridRows(Database& db, const QString& sql, const QVariantList& params, GridRows& out) {
    QueryResult result;
    const bool ok = db.select(sql, params, result);
    // On failure out is reset to empty rather than left as before.
    out = ok ? GridRows{std::move(result.columns), std::move(result.rows)} : GridRows{};
    return ok;
}

bool queryGridRows(Database& db, const SqlStatement& statement, GridRows& out) {
    return queryGridRows(db, statement.sql, statement.params, out);
}

}  // namespace kelvane
