#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/statement_cache.h"

namespace kelvane {

// A moment column that always holds date and time ("yyyy-MM-dd HH:mm:ss"), as
// the ledger's posting times do; a plain QDateTime column stores a moment at
// midnight as its date alone.
template <typename T>
struct Timestamp {
    QDateTime T::*member;
};

// One stored column of a record: its name and the member that holds it.
template <typename T>
struct RowColumn {
    QString name;
    std::variant<QString T::*, double T::*, int T::*, qint64 T::*, QDate T::*, QDateTime T::*,
                 Timestamp<T>>
        member;
};

template <typename T, typename M>
RowColumn<T> column(const char* name, M T::*member) {
    return {QString::fromLatin1(name), member};
}

template <typename T>
RowColumn<T> timestampColumn(const char* name, QDateTime T::*member) {
    return {QString::fromLatin1(name), Timestamp<T>{member}};
}

// How the rows of one table map to a record type: every column but ID bound and
// read with its member's own type, straight to and from the statement. A record
// whose ID is above zero is stored; one at zero or below is new.
template <typename T>
class RowMapper {
  public:
    RowMapper(const QString& table, qint64 T::*id, const QList<RowColumn<T>>& columns)
        : table_(table), id_(id), columns_(columns) {
        QStringList names;
        QStringList marks;
        for (const RowColumn<T>& c : columns_) {
            names << c.name;
            marks << QStringLiteral("?");
        }
        select_ = QStringLiteral("Select ID,%1 from %2").arg(names.join(u','), table_);
        insert_ = QStringLiteral("Insert into %1 (%2) values (%3)")
                      .arg(table_, names.join(u','), marks.join(u','));
        update_ = QStringLiteral("Update %1 Set %2=? where ID=?")
                      .arg(table_, names.join(QStringLiteral("=?,")));
    }

    const QString& table() const { return table_; }
    qint64 T::*idMember() const { return id_; }
    // "Select ID,<columns> from <table>", for a caller to add its where and order.
    const QString& selectSql() const { return select_; }

    // Inserts a new record and gives it its ID.
    bool insert(StatementCache& cache, T& r, QString* error = nullptr) const {
        Statement& st = cache.prepared(insert_);
        bindValues(st, r);
        if (!run(st, error))
            return false;
        r.*id_ = cache.db().lastInsertId();
        return true;
    }
    // Writes every column of a stored record.
    bool update(StatementCache& cache, const T& r, QString* error = nullptr) const {
        Statement& st = cache.prepared(update_);
        bindValues(st, r);
        st.bind(int(columns_.size()) + 1, r.*id_);
        return run(st, error);
    }
    // Inserts a new record, updates a stored one.
    bool save(StatementCache& cache, T& r, QString* error = nullptr) const {
        return r.*id_ > 0 ? update(cache, r, error) : insert(cache, r, error);
    }

    // Reads every row of a query over the table; columns are matched by name, so
    // a query may leave some out (they keep the record's defaults).
    QList<T> readAll(Statement& st) const {
        QList<int> index;
        for (const RowColumn<T>& c : columns_)
            index << columnIndex(st, c.name);
        const int idColumn = columnIndex(st, QStringLiteral("ID"));
        QList<T> rows;
        while (st.next()) {
            T r;
            if (idColumn >= 0)
                r.*id_ = st.integer(idColumn);
            for (int i = 0; i < columns_.size(); ++i)
                if (index[i] >= 0)
                    read(st, index[i], columns_[i], r);
            rows << r;
        }
        return rows;
    }
    // readAll over a query of its own; false with error set on a database error.
    bool select(Database& db, const QString& sql, const SqlParams& params, QList<T>& rows,
                QString* error = nullptr) const {
        Statement st(db, sql, params);
        rows = readAll(st);
        if (!st.ok() && error)
            *error = st.error();
        return st.ok();
    }

  private:
    static int columnIndex(const Statement& st, const QString& name) {
        for (int c = 0; c < st.columnCount(); ++c)
            if (st.columnName(c).compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    static bool run(Statement& st, QString* error) {
        if (st.exec())
            return true;
        if (error)
            *error = st.error();
        return false;
    }

    void bindValues(Statement& st, const T& r) const {
        for (int i = 0; i < columns_.size(); ++i) {
            const int index = i + 1;
            std::visit(
                [&](auto member) {
                    using Member = decltype(member);
                    if constexpr (std::is_same_v<Member, Timestamp<T>>) {
                        st.bind(index, r.*(member.member));
                    } else if constexpr (std::is_same_v<Member, QDateTime T::*>) {
                        const QDateTime& m = r.*member;
                        if (m.isValid() && m.time() == QTime(0, 0))
                            st.bind(index, m.date());
                        else
                            st.bind(index, m);
                    } else {
                        st.bind(index, r.*member);
                    }
                },
                columns_[i].member);
        }
    }

    static void read(const Statement& st, int c, const RowColumn<T>& column, T& r) {
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, Timestamp<T>>)
                    r.*(member.member) = momentFromText(st.text(c));
                else if constexpr (std::is_same_v<Member, QString T::*>)
                    r.*member = st.text(c);
                else if constexpr (std::is_same_v<Member, double T::*>)
                    r.*member = st.real(c);
                else if constexpr (std::is_same_v<Member, int T::*>)
                    r.*member = int(st.integer(c));
                else if constexpr (std::is_same_v<Member, qint64 T::*>)
                    r.*member = st.integer(c);
                else if constexpr (std::is_same_v<Member, QDate T::*>)
                    r.*member = dateFromText(st.text(c).left(10));
                else
                    r.*member = momentFromText(st.text(c));
            },
            column.member);
    }

    QString table_;
    qint64 T::*id_;
    QList<RowColumn<T>> columns_;
    QString select_;
    QString insert_;
    QString update_;
};

// Inserts the new rows and updates the stored ones; collects the IDs kept.
template <typename T>
bool saveRows(StatementCache& statements, const RowMapper<T>& table, QList<T>& rows,
              QList<qint64>& kept, QString* error) {
    for (T& r : rows) {
        if (!table.save(statements, r, error))
            return false;
        kept << r.*table.idMember();
    }
    return true;
}

// Deletes the rows of a table whose key column holds `key` and whose ID is not
// kept: the rows a record no longer has. Table and column names are the
// caller's constants, never outside input.
bool removeRowsNotKept(StatementCache& statements, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QList<qint64>& kept, QString* error);

}  // namespace kelvane
