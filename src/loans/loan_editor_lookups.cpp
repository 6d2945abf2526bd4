/*
 * Reads from the database the values the loan editor fills in by itself: a borrower's contact
 * details from TBuy, an employee's commission rate from TEmployee, and the distinct values already
 * stored in one of four TDKMain text columns, offered as suggestions. Each function runs one query
 * through the shared data module and returns plain values.
 */
#include "loans/loan_editor_lookups.h"

#include "frame/data_module.h"

namespace kelvane {

BorrowerContact borrowerContact(qint64 clientId) {
    // Left default-constructed, so a failed select or an unknown ID gives a contact with every
    // field empty.
    BorrowerContact c;
    QueryResult r;
    if (DM().db().select(
            QStringLiteral("Select Name, Tel, Mobile, BankNo, Bank, SFCode from TBuy where ID=?"),
            {clientId}, r) &&
        !r.rows.isEmpty()) {
        const QVariantList& row = r.rows.first();
        // Fields are filled in the select's column order: Name, Tel, Mobile, BankNo, Bank, SFCode.
        c = {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
             row.value(3).toString(), row.value(4).toString(), row.value(5).toString()};
    }
    return c;
}

double employeeCommission(qint64 employeeId, bool asAgent) {
    const QString sql = asAgent ? QStringLiteral("Select DLTCRate from TEmployee where ID=?")
                                : QStringLiteral("Select YCTCRate from TEmployee where ID=?");
    return DM().GetDataBySQL(sql, {employeeId}).toDouble();
}

QStringList loanSuggestions(LoanSuggestion column) {
    // Column names come from this fixed list only.
    const char* sql = "Select Distinct UseFor from TDKMain Order by UseFor";
    switch (column) {
        case LoanSuggestion::UseFor:
            break;
        case LoanSuggestion::Industry:
            sql = "Select Distinct Industry from TDKMain Order by Industry";
            break;
        case LoanSuggestion::ClientType:
            sql = "Select Distinct ClientType from TDKMain Order by ClientType";
            break;
        case LoanSuggestion::XYXT:
            sql = "Select Distinct XYXT from TDKMain Order by XYXT";
            break;
    }
    QStringList items;
    DM().GetDataBySQLToItems(QLatin1String(sql), items, true);
    return items;
}

}  // namespace kelvane
