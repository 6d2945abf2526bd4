/*
 * Deletes the child rows a record no longer has. It first reads every ID under the key and
 * collects those absent from the kept list, which is all of them when the list is empty. It then
 * deletes them one at a time through a cached prepared statement and stops at the first failure.
 */
#include "frame/row_mapper.h"

#include <QSet>

namespace kelvane {

bool removeRowsNotKept(StatementCache& statements, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QList<qint64>& kept, QString* error) {
    Statement st(statements.db(),
                 QStringLiteral("Select ID from %1 where %2=?").arg(table, keyColumn), {key});
    QList<qint64> dropped;
    const QSet<qint64> keep(kept.begin(), kept.end());
    while (st.next())
        if (!keep.contains(st.integer(0)))
            dropped << st.integer(0);
    // A failed read returns before anything is deleted.
    if (!st.ok()) {
        if (error)
            *error = st.error();
        return false;
    }
    const QString sql = QStringLiteral("Delete from %1 where ID=?").arg(table);
    for (qint64 id : dropped) {
        Statement& remove = statements.prepared(sql);
        remove.bind(1, id);
        if (!remove.exec()) {
            if (error)
                *error = remove.error();
            return false;
        }
    }
    return true;
}

}  // namespace kelvane
