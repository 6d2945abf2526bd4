#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvane {

using SqlParams = QVariantList;

class Database;

// One prepared statement. Values are always bound, never spliced into the text.
// A statement made once and run many times (batch inserts) may be prepared
// without its values and given them by reset() before every run, or rewound
// and given typed values one by one (the row mapper's way: no value list).
class Statement {
  public:
    Statement(Database& db, const QString& sql, const SqlParams& params = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Advances to the next row; false at the end or on an error (see ok()).
    bool next();
    // Runs a statement that returns no rows; true on success.
    bool exec();
    // Makes the prepared statement ready to run again with new values; false
    // when it could not be prepared or the values do not fit (see error()).
    bool reset(const SqlParams& params);

    // Makes the statement ready to run again, keeping its bindings; for typed binding.
    void rewind();
    // Typed values for the placeholder at `index` (1-based). A failure is kept
    // in error() and makes the next run refuse.
    void bindNull(int index);
    void bind(int index, qint64 value);
    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, double value);
    void bind(int index, const QString& value);
    void bind(int index, const QByteArray& value);
    // "yyyy-MM-dd"; NULL for an invalid date.
    void bind(int index, const QDate& date);
    // "yyyy-MM-dd HH:mm:ss"; NULL for an invalid moment.
    void bind(int index, const QDateTime& moment);
    void bind(int index, const QVariant& value);
    int parameterCount() const;

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    QString text(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;

  private:
    void bindAll(const SqlParams& params);
    // Fails the statement with a message of our own (a value that must not be stored).
    void refuse(const QString& message);
    void check(int rc);

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
};

// All rows of a query, for the small results most screens read.
struct QueryResult {
    QStringList columns;
    QList<QVariantList> rows;
    int columnIndex(const QString& name) const;
};

// The one connection to an encrypted database file.
class Database {
  public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens and checks that the key reads the file; a failed open leaves the file
    // untouched. lastErrorCode() then tells why (SQLITE_NOTADB: wrong key or not a
    // database; SQLITE_CANTOPEN: missing or no access).
    bool open(const QString& path, const QByteArray& key, OpenMode mode, QString* error = nullptr);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    bool exec(const QString& sql, const SqlParams& params = {}, QString* error = nullptr);
    // Runs a script of several statements without parameters (schema, migrations).
    bool execScript(const QString& script, QString* error = nullptr);
    bool select(const QString& sql, const SqlParams& params, QueryResult& result,
                QString* error = nullptr);

    qint64 lastInsertId() const;
    int changes() const;
    int userVersion();
    bool setUserVersion(int version);

    // Nested transactions become savepoints, so a routine can open its own
    // transaction inside a caller's and both land together.
    bool begin();
    bool commit();
    bool rollback();
    int transactionDepth() const { return depth_; }

    // The first failure since the outermost transaction began (else the last
    // failure): a rollback that follows a failure never replaces its cause.
    QString lastErrorMessage() const;
    // SQLite's primary result code of that failure (SQLITE_FULL, SQLITE_CORRUPT …).
    int lastErrorCode() const { return errorCode_; }
    sqlite3* handle() const { return handle_; }

  private:
    friend class Statement;
    // Keeps the connection's current error unless a transaction already failed.
    void noteFailure();
    void noteFailure(int code, const QString& message);
    // True while a transaction is open in our count but SQLite has ended it
    // (it rolls back by itself after a full disk, an I/O error or running out of memory).
    bool transactionLost() const;

    sqlite3* handle_ = nullptr;
    QString path_;
    int depth_ = 0;
    QString error_;
    int errorCode_ = 0;
    bool failedInTransaction_ = false;
};

// Scoped transaction: rolls back unless commit() was called.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();
    void rollback();

  private:
    Database& db_;
    bool active_ = false;
};

// Runs work inside a transaction and keeps its writes only when it returns true.
template <typename Work>
bool atomically(Database& db, Work work) {
    Transaction tx(db);
    return tx.active() && work() && tx.commit();
}

}  // namespace kelvane
