#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

// What the loan editor shows of its borrower.
struct BorrowerContact {
    QString name;
    QString tel;
    QString mobile;
    QString bankNo;
    QString bank;
    QString sfCode;
};

BorrowerContact borrowerContact(qint64 clientId);

// An employee's commission percent: as salesman (YCTCRate) or as agent (DLTCRate).
double employeeCommission(qint64 employeeId, bool asAgent);

// Suggestions of a loan text column: the distinct values already used.
enum class LoanSuggestion { UseFor, Industry, ClientType, XYXT };
QStringList loanSuggestions(LoanSuggestion column);

}  // namespace kelvane
