/*
 * Keeps one prepared Statement per SQL text for a Database and hands it back rewound on each
 * request.
 */
#include "frame/statement_cache.h"

namespace kelvane {

Statement& StatementCache::prepared(const QString& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.insert(sql, std::make_shared<Statement>(db_, sql));
    Statement& st = **it;
    st.rewind();
    return st;
}

}  // namespace kelvane
