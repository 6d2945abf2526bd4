#pragma once

#include <QHash>
#include <QString>

#include <memory>

#include "frame/database.h"

namespace kelvane {

// The statements of one store, each prepared once on first use and run again
// for every row: batch work must not pay for parsing and planning per row.
class StatementCache {
  public:
    explicit StatementCache(Database& db) : db_(db) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    Database& db() { return db_; }
    // The statement of `sql`, rewound and ready for new values.
    Statement& prepared(const QString& sql);

  private:
    Database& db_;
    QHash<QString, std::shared_ptr<Statement>> statements_;
};

}  // namespace kelvane
