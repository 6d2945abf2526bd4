#include "frame/database.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <cstdio>

#include "frame/input_limits.h"

namespace kelvane {

namespace {

QString messageOf(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" written directly: batch inserts bind
// many dates, and the locale-aware formatting is far slower. Only dates within
// the system's range come here, so the year has exactly four digits.
constexpr int kDateLength = 10;
constexpr int kMomentLength = 19;

int dateText(char* out, const QDate& d) {
    std::snprintf(out, kDateLength + 1, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return kDateLength;
}

int momentText(char* out, const QDateTime& m) {
    const int n = dateText(out, m.date());
    const QTime t = m.time();
    std::snprintf(out + n, kMomentLength - n + 1, " %02d:%02d:%02d", t.hour(), t.minute(),
                  t.second());
    return kMomentLength;
}

const QString kDateNotStorable =
    QStringLiteral("a date outside 1900-01-01 to 9999-12-31 cannot be stored");

}  // namespace

Statement::Statement(Database& db, const QString& sql, const SqlParams& params) : db_(db) {
    if (!db.isOpen()) {
        error_ = QStringLiteral("database not open");
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        error_ = messageOf(db.handle());
        return;
    }
    if (!stmt_) {
        error_ = QStringLiteral("empty statement");
        return;
    }
    bind(params);
}

Statement::~Statement() {
    if (stmt_)
        sqlite3_finalize(stmt_);
}

void Statement::bind(const SqlParams& params) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != params.size()) {
        error_ =
            QStringLiteral("statement takes %1 values, %2 given").arg(expected).arg(params.size());
        return;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt_, idx);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::Short:
                    rc = sqlite3_bind_int64(stmt_, idx, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // Infinities and NaN are results of a failed calculation, never data.
                    if (!std::isfinite(v.toDouble())) {
                        error_ = QStringLiteral("a number that is not finite cannot be stored");
                        return;
                    }
                    rc = sqlite3_bind_double(stmt_, idx, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob64(stmt_, idx, b.constData(), sqlite3_uint64(b.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QDate: {
                    char text[kDateLength + 1];
                    const QDate d = v.toDate();
                    if (d.isValid() && !dateInRange(d)) {
                        error_ = kDateNotStorable;
                        return;
                    }
                    const int n = d.isValid() ? dateText(text, d) : 0;
                    rc = sqlite3_bind_text(stmt_, idx, text, n, SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QDateTime: {
                    char text[kMomentLength + 1];
                    const QDateTime m = v.toDateTime();
                    if (m.isValid() && !dateInRange(m.date())) {
                        error_ = kDateNotStorable;
                        return;
                    }
                    const int n = m.isValid() ? momentText(text, m) : 0;
                    rc = sqlite3_bind_text(stmt_, idx, text, n, SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt_, idx, t.constData(), int(t.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
            }
        }
        if (rc != SQLITE_OK) {
            error_ = messageOf(db_.handle());
            return;
        }
    }
}

bool Statement::next() {
    if (!ok())
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error_ = messageOf(db_.handle());
    return false;
}

bool Statement::exec() {
    while (next()) {
    }
    return ok();
}

bool Statement::reset(const SqlParams& params) {
    if (!stmt_)
        return false;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    error_.clear();
    bind(params);
    return ok();
}

int Statement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt_, column);
            return QVariant(
                QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)));
        }
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(text(column));
    }
}

QString Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

int QueryResult::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Database::~Database() {
    close();
}

bool Database::open(const QString& path, const QByteArray& key, OpenMode mode, QString* error) {
    close();
    if (mode == OpenMode::ExistingOnly && !QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("no database file at %1").arg(path);
        return false;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX |
                      (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &db, flags,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    // Reading the schema is what proves the key: a wrong key or a damaged file fails here,
    // before anything could be written to it.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = messageOf(db);
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // Every page read is decrypted: a cache that holds the whole working set of a
    // large business (about 256 MB) turns repeated list queries into memory reads.
    sqlite3_exec(db, "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
    handle_ = db;
    path_ = path;
    depth_ = 0;
    return true;
}

void Database::close() {
    if (handle_) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    depth_ = 0;
}

bool Database::exec(const QString& sql, const SqlParams& params, QString* error) {
    Statement st(*this, sql, params);
    const bool done = st.exec();
    if (!done && error)
        *error = st.error();
    return done;
}

bool Database::execScript(const QString& script, QString* error) {
    if (!handle_) {
        if (error)
            *error = QStringLiteral("database not open");
        return false;
    }
    char* msg = nullptr;
    const int rc = sqlite3_exec(handle_, script.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(msg ? msg : "script failed");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::select(const QString& sql, const SqlParams& params, QueryResult& result,
                      QString* error) {
    result = {};
    Statement st(*this, sql, params);
    if (st.ok()) {
        for (int c = 0; c < st.columnCount(); ++c)
            result.columns << st.columnName(c);
    }
    while (st.next()) {
        QVariantList row;
        row.reserve(result.columns.size());
        for (int c = 0; c < result.columns.size(); ++c)
            row << st.value(c);
        result.rows << std::move(row);
    }
    if (!st.ok() && error)
        *error = st.error();
    return st.ok();
}

qint64 Database::lastInsertId() const {
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

int Database::changes() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

int Database::userVersion() {
    Statement st(*this, QStringLiteral("PRAGMA user_version"));
    return st.next() ? int(st.integer(0)) : -1;
}

bool Database::setUserVersion(int version) {
    // PRAGMA takes no bound value; the version is our own integer, never outside input.
    return exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::rekey(const QByteArray& newKey, QString* error) {
    if (!handle_)
        return false;
    if (sqlite3_rekey(handle_, newKey.constData(), int(newKey.size())) != SQLITE_OK) {
        if (error)
            *error = messageOf(handle_);
        return false;
    }
    return true;
}

bool Database::begin() {
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("SAVEPOINT sp%1").arg(depth_);
    if (!exec(sql))
        return false;
    ++depth_;
    return true;
}

bool Database::commit() {
    if (depth_ <= 0)
        return false;
    const QString sql = depth_ == 1 ? QStringLiteral("COMMIT")
                                    : QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1);
    if (!exec(sql))
        return false;
    --depth_;
    return true;
}

bool Database::rollback() {
    if (depth_ <= 0)
        return false;
    bool done;
    if (depth_ == 1) {
        done = exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("sp%1").arg(depth_ - 1);
        done = exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp) &&
               exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    }
    --depth_;
    return done;
}

QString Database::lastErrorMessage() const {
    return messageOf(handle_);
}

Transaction::Transaction(Database& db) : db_(db) {
    active_ = db_.begin();
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    if (!db_.commit()) {
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void Transaction::rollback() {
    if (active_) {
        db_.rollback();
        active_ = false;
    }
}

}  // namespace kelvane
