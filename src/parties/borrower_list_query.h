#pragma once

#include <QList>
#include <QString>

#include "frame/database.h"

namespace kelvane {

// Filter inputs of the borrower list; empty texts do not filter.
struct BorrowerFilter {
    QString name;  // matched against Name and Code
    QString bank;
    QString bankNo;
    int areaType = 3;  // 0..2 an AreaClass, 3 every class
};

struct FilteredQuery {
    QString sql;
    SqlParams params;
};

// The borrower list statement for a filter; typed texts travel as parameters.
FilteredQuery borrowerListQuery(const BorrowerFilter& filter);
bool readBorrowerList(const BorrowerFilter& filter, QueryResult& result);

enum class BorrowerUse { Free, UsedByLoan, Unknown };
// Whether a loan refers to the borrower (Unknown when the count failed).
BorrowerUse borrowerUse(qint64 id);
// Deletes the borrower row; contacts and attachments stay.
bool deleteBorrowerRow(qint64 id);

// Sets the attention level (0..3) of every listed borrower in one transaction.
bool setAttentionLevel(const QList<qint64>& ids, int level);

}  // namespace kelvane
