#pragma once

#include <QString>

#include <functional>

#include "frame/database.h"

namespace kelvane {

// The values the database hands to a row pass, one row at a time.
class PassedRow {
  public:
    qint64 integer(int column) const;
    double real(int column) const;

  private:
    friend class RowPassCall;
    // SQLite's value handles, kept opaque here.
    explicit PassedRow(void** values) : values_(values) {}
    void** values_;
};

// The name a row pass's statement calls with the values of each row.
inline constexpr const char* kEachRow = "each_row";

// Runs a statement of the form "select each_row(a, b, ...) from T where ..."
// and hands every row's values to `step`, inside the database: no row crosses
// the interface, which makes a pass that sums a large table in our own code as
// cheap as an aggregate of the database's. False (with the reason in `error`)
// when the statement fails. A step may run a pass of its own.
bool passRows(Database& db, const QString& sql, const SqlParams& params,
              const std::function<void(const PassedRow&)>& step, QString* error = nullptr);

}  // namespace kelvane
