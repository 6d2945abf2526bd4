/*
 * Wraps the SQLCipher SQLite API in three layers. Statement prepares, binds and steps one
 * statement and keeps its first error. Database owns the connection, opens it with a key, and
 * tracks the last failure and the nesting depth of transactions. Transaction is a scope guard over
 * begin, commit and rollback. Nothing throws; a failure inside a transaction is latched so that
 * later errors and the rollback cannot overwrite its cause. Depth 0 uses BEGIN IMMEDIATE and
 * COMMIT, deeper levels use savepoints sp1, sp2 named by depth, and stepping first checks whether
 * SQLite has already ended the transaction on its own.
 */
#include "frame/database.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cmath>

#include "frame/date_text.h"

#include "frame/input_limits.h"

namespace kelvane {

namespace {

// A null handle gives a fixed text because sqlite3_errmsg needs a connection.
QString messageOf(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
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
        db_.noteFailure();
        return;
    }
    // Preparing text that holds no statement succeeds with a null handle; this is reported without
    // noting a database failure.
    if (!stmt_) {
        error_ = QStringLiteral("empty statement");
        return;
    }
    bindAll(params);
}

Statement::~Statement() {
    if (stmt_)
        sqlite3_finalize(stmt_);
}

void Statement::bindAll(const SqlParams& params) {
    const int expected = parameterCount();
    // A count mismatch is refused before anything is bound: "a=? and b=?" with one value fails
    // with "statement takes 2 values, 1 given". It does not mark the database as failed.
    if (expected != params.size()) {
        error_ =
            QStringLiteral("statement takes %1 values, %2 given").arg(expected).arg(params.size());
        return;
    }
    // Binding stops at the first refused or failed value, so later values stay unbound.
    for (int i = 0; i < params.size() && ok(); ++i)
        bind(i + 1, params[i]);
}

void Statement::check(int rc) {
    // Only the first error of a statement is kept; later failures leave error_ and the database's
    // record unchanged.
    if (rc != SQLITE_OK && ok()) {
        error_ = messageOf(db_.handle());
        db_.noteFailure();
    }
}

int Statement::parameterCount() const {
    return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0;
}

// Unlike reset, rewind keeps the current bindings so the same values can be stepped again.
void Statement::rewind() {
    if (!stmt_)
        return;
    sqlite3_reset(stmt_);
    error_.clear();
}

void Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
}

void Statement::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}

// A refused value sets only the statement's error and does not call noteFailure, so it does not
// latch a failure in an open transaction.
void Statement::refuse(const QString& message) {
    if (ok())
        error_ = message;
}

void Statement::bind(int index, double value) {
    // Infinities and NaN are results of a failed calculation, never data.
    if (!std::isfinite(value))
        return refuse(QStringLiteral("a number that is not finite cannot be stored"));
    check(sqlite3_bind_double(stmt_, index, value));
}

void Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // constData() of an empty array is "", so an empty text stays text, not NULL.
    check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::bind(int index, const QByteArray& value) {
    check(sqlite3_bind_blob64(stmt_, index, value.constData(), sqlite3_uint64(value.size()),
                              SQLITE_TRANSIENT));
}

void Statement::bind(int index, const QDate& date) {
    if (date.isValid() && !dateInRange(date))
        return refuse(kDateNotStorable);
    char text[kMomentTextCapacity];
    // When writeDateText produces no length, the parameter is bound as NULL instead of text.
    const int length = writeDateText(text, date);
    // The text's own length, never the buffer's: no terminating NUL is stored.
    check(length > 0 ? sqlite3_bind_text(stmt_, index, text, length, SQLITE_TRANSIENT)
                     : sqlite3_bind_null(stmt_, index));
}

void Statement::bind(int index, const QDateTime& moment) {
    if (moment.isValid() && !dateInRange(moment.date()))
        return refuse(kDateNotStorable);
    char text[kMomentTextCapacity];
    const int length = writeMomentText(text, moment);
    check(length > 0 ? sqlite3_bind_text(stmt_, index, text, length, SQLITE_TRANSIENT)
                     : sqlite3_bind_null(stmt_, index));
}

void Statement::bind(int index, const QVariant& v) {
    if (v.isNull()) {
        bindNull(index);
        return;
    }
    // The QVariant's type picks the binding; any type not listed, QString among them, is bound as
    // its toString text.
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            bind(index, qint64(v.toLongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            bind(index, v.toDouble());
            break;
        case QMetaType::QByteArray:
            bind(index, v.toByteArray());
            break;
        case QMetaType::QDate:
            bind(index, v.toDate());
            break;
        case QMetaType::QDateTime:
            bind(index, v.toDateTime());
            break;
        default:
            bind(index, v.toString());
            break;
    }
}

// Each call steps once. SQLITE_DONE returns false with ok() still true, which is how callers tell
// the end of rows from an error.
bool Statement::next() {
    if (!ok())
        return false;
    // Statements after SQLite ended a failed transaction would each commit on
    // their own: the business action must fail as a whole instead.
    if (db_.transactionLost()) {
        error_ = db_.lastErrorMessage();
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        error_ = messageOf(db_.handle());
        db_.noteFailure();
    }
    return false;
}

// Steps through to the end, discarding any rows.
bool Statement::exec() {
    while (next()) {
    }
    return ok();
}

bool Statement::reset(const SqlParams& params) {
    if (!stmt_)
        return false;
    // Reset and clear together let a prepared statement be reused with a fresh full list of
    // values.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    error_.clear();
    bindAll(params);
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
    // The stored type of this row's value, not the declared column type, decides the QVariant
    // type; any other type is read as text.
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
    // First case-insensitive match wins; -1 when the name is absent.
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
    // With ExistingOnly a missing path is refused before SQLite could create an empty file there.
    if (mode == OpenMode::ExistingOnly && !QFileInfo(path).isFile()) {
        noteFailure(SQLITE_CANTOPEN, QStringLiteral("no database file at %1").arg(path));
        if (error)
            *error = error_;
        return false;
    }
    // FULLMUTEX lets SQLite serialise use of this one connection across threads.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX |
                      (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &db, flags,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    // Set before the first read: another connection in the middle of a write is
    // waited for, not taken for a wrong key or a damaged file.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db, 5000);
    // Reading the schema is what proves the key: a wrong key or a damaged file fails here,
    // before anything could be written to it.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        noteFailure(rc, messageOf(db));
        if (error)
            *error = error_;
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // Every page read is decrypted: a cache that holds the whole working set of a
    // large business (about 256 MB) turns repeated list queries into memory reads.
    sqlite3_exec(db, "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
    handle_ = db;
    path_ = path;
    depth_ = 0;
    error_.clear();
    errorCode_ = 0;
    return true;
}

void Database::close() {
    if (handle_) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    depth_ = 0;
    failedInTransaction_ = false;
}

void Database::noteFailure() {
    // Only the primary result code is kept through the 0xff mask: an extended code of 266 becomes
    // 10.
    noteFailure(handle_ ? sqlite3_errcode(handle_) & 0xff : SQLITE_MISUSE, messageOf(handle_));
}

void Database::noteFailure(int code, const QString& message) {
    // Inside a transaction the first failure is latched and later ones are dropped, until begin at
    // depth 0, a commit down to depth 0, or a rollback clears it.
    if (failedInTransaction_)
        return;
    error_ = message;
    errorCode_ = code & 0xff;
    failedInTransaction_ = depth_ > 0;
}

bool Database::transactionLost() const {
    // After some errors SQLite ends the transaction itself and returns to autocommit; with depth_
    // above 0, that means the work done so far has been undone.
    return depth_ > 0 && handle_ && sqlite3_get_autocommit(handle_);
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
    if (transactionLost()) {
        if (error)
            *error = lastErrorMessage();
        return false;
    }
    char* msg = nullptr;
    // sqlite3_exec runs every statement of the script in turn and stops at the first error; the
    // message it allocates is freed below.
    const int rc = sqlite3_exec(handle_, script.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        noteFailure(rc, QString::fromUtf8(msg ? msg : "script failed"));
        if (error)
            *error = QString::fromUtf8(msg ? msg : "script failed");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::select(const QString& sql, const SqlParams& params, QueryResult& result,
                      QString* error) {
    // Cleared first so a failure never leaves rows from an earlier query. Rows read before a
    // mid-query error stay in result.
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
    // -1 tells a failed read apart from version 0.
    return st.next() ? int(st.integer(0)) : -1;
}

bool Database::setUserVersion(int version) {
    // PRAGMA takes no bound value; the version is our own integer, never outside input.
    return exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::begin() {
    if (depth_ == 0)
        failedInTransaction_ = false;
    // A savepoint on a transaction SQLite already ended would start a new one.
    if (transactionLost())
        return false;
    // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here, after the busy
    // timeout, and not midway through the work.
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("SAVEPOINT sp%1").arg(depth_);
    if (!exec(sql))
        return false;
    ++depth_;
    return true;
}

bool Database::commit() {
    // Refused when SQLite already ended the transaction, so lost work is never reported as
    // committed.
    if (depth_ <= 0 || transactionLost())
        return false;
    const QString sql = depth_ == 1 ? QStringLiteral("COMMIT")
                                    : QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1);
    if (!exec(sql))
        return false;
    --depth_;
    if (depth_ == 0)
        failedInTransaction_ = false;
    return true;
}

bool Database::rollback() {
    if (depth_ <= 0)
        return false;
    if (transactionLost()) {
        // SQLite has already undone the whole transaction; asking again would
        // only replace the cause with "no transaction is active".
        depth_ = 0;
        failedInTransaction_ = false;
        return true;
    }
    // Rolling back must not overwrite the failure that caused it.
    const bool keep = failedInTransaction_;
    // Setting the latch before running ROLLBACK stops noteFailure from replacing the original
    // error with one from the rollback. Afterwards it stays set only when it was set before and an
    // outer level remains.
    failedInTransaction_ = true;
    bool done;
    if (depth_ == 1) {
        done = exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("sp%1").arg(depth_ - 1);
        // The savepoint is rolled back to and then released, leaving the outer transaction running
        // without its changes.
        done = exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp) &&
               exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    }
    --depth_;
    failedInTransaction_ = keep && depth_ > 0;
    return done;
}

QString Database::lastErrorMessage() const {
    return error_.isEmpty() ? messageOf(handle_) : error_;
}

Transaction::Transaction(Database& db) : db_(db) {
    // begin's result decides active_. When begin fails, commit returns false and the destructor
    // does nothing.
    active_ = db_.begin();
}

Transaction::~Transaction() {
    // A Transaction that goes out of scope without a commit rolls back its level.
    rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    // A failed commit rolls back at once, so the depth returns to where it was before this
    // Transaction began.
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
