#include "frame/row_pass.h"

#include <sqlcipher/sqlite3.h>

namespace kelvane {

namespace {

using Step = std::function<void(const PassedRow&)>;

// The step of the pass under way on this thread. The function stays known to a
// connection once defined, and outside a pass it only fails the statement:
// SQLite cannot drop a function while another statement of the connection is
// running, so nothing may depend on removing it.
thread_local const Step* tCurrentStep = nullptr;

}  // namespace

qint64 PassedRow::integer(int column) const {
    return sqlite3_value_int64(static_cast<sqlite3_value*>(values_[column]));
}

double PassedRow::real(int column) const {
    return sqlite3_value_double(static_cast<sqlite3_value*>(values_[column]));
}

// The bridge SQLite calls: an aggregate whose every step is the pass's step.
class RowPassCall {
  public:
    static void step(sqlite3_context* context, int, sqlite3_value** values) {
        if (!tCurrentStep) {
            sqlite3_result_error(context, "each_row is only known during a row pass", -1);
            return;
        }
        (*tCurrentStep)(PassedRow(reinterpret_cast<void**>(values)));
    }
    static void final(sqlite3_context* context) { sqlite3_result_null(context); }
};

bool passRows(Database& db, const QString& sql, const SqlParams& params, const Step& step,
              QString* error) {
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    // SQLITE_BUSY: already defined and in use by a running statement, which is fine.
    const int defined =
        sqlite3_create_function_v2(db.handle(), kEachRow, -1, SQLITE_UTF8, nullptr, nullptr,
                                   &RowPassCall::step, &RowPassCall::final, nullptr);
    if (defined != SQLITE_OK && defined != SQLITE_BUSY) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return false;
    }
    const Step* outer = tCurrentStep;
    tCurrentStep = &step;
    Statement st(db, sql, params);
    const bool done = st.next() && st.ok();
    tCurrentStep = outer;
    if (!done && error)
        *error = st.error();
    return done;
}

}  // namespace kelvane
