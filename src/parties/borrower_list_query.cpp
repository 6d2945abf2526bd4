/*
 * Builds the parameterized borrower list query from a filter and reads it. It also counts a
 * borrower's loans, deletes a borrower row, and sets attention levels for several borrowers inside
 * one transaction.
 */
#include "parties/borrower_list_query.h"

#include "frame/data_module.h"
#include "frame/like_pattern.h"

namespace kelvane {

// Each non-empty filter appends an " and" clause and pushes its parameters in the same order as
// its placeholders; the name filter needs two, one for Name and one for Code. The escape clause
// makes backslash the escape character of the patterns that likeContaining builds.
FilteredQuery borrowerListQuery(const BorrowerFilter& filter) {
    FilteredQuery query;
    QString where;
    if (!filter.name.isEmpty()) {
        where += QStringLiteral(" and (Name like ? escape '\\' or Code like ? escape '\\')");
        query.params << likeContaining(filter.name) << likeContaining(filter.name);
    }
    if (!filter.bank.isEmpty()) {
        where += QStringLiteral(" and Bank like ? escape '\\'");
        query.params << likeContaining(filter.bank);
    }
    if (!filter.bankNo.isEmpty()) {
        where += QStringLiteral(" and BankNo like ? escape '\\'");
        query.params << likeContaining(filter.bankNo);
    }
    // Any areaType outside 0 to 2, such as the default 3, adds no condition, so every class is
    // listed.
    if (filter.areaType >= 0 && filter.areaType <= 2) {
        where += QStringLiteral(" and AreaClass=?");
        query.params << filter.areaType;
    }
    // The fixed ClientType and UserType conditions come first, so every appended fragment can
    // start with " and".
    query.sql = QStringLiteral(
                    "select TBuy.*,(Select StandardName from TXYStandard where "
                    "ID=TBuy.XYPJID) as XYPJ from TBuy where ClientType=1 and "
                    "UserType=0") %
                where % QStringLiteral(" Order by Code");
    return query;
}

bool readBorrowerList(const BorrowerFilter& filter, QueryResult& result) {
    const FilteredQuery query = borrowerListQuery(filter);
    // result is reset first, so it holds no rows from an earlier read.
    result = QueryResult();
    return DM().db().select(query.sql, query.params, result);
}

BorrowerUse borrowerUse(qint64 id) {
    QueryResult used;
    // A failed count, or one with no row, gives Unknown rather than Free.
    if (!DM().db().select(QStringLiteral("Select count(*) from TDKMain where ClientID=?"), {id},
                          used) ||
        used.rows.isEmpty())
        return BorrowerUse::Unknown;
    return used.rows.first().value(0).toInt() > 0 ? BorrowerUse::UsedByLoan : BorrowerUse::Free;
}

bool deleteBorrowerRow(qint64 id) {
    return DM().ExecASQL(QStringLiteral("delete from TBuy where ID=?"), {id});
}

// The first failing update returns false without committing. With an empty list, only the commit
// runs.
bool setAttentionLevel(const QList<qint64>& ids, int level) {
    Database& db = DM().db();
    Transaction tx(db);
    for (const qint64 id : ids)
        if (!db.exec(QStringLiteral("update TBuy set ZDGZStu=? where ID=?"), {level, id}))
            return false;
    return tx.commit();
}

}  // namespace kelvane
