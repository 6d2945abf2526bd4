/*
 * Gathers what a contract document needs for a stored loan and decides where that document is
 * written. storedContractInput resolves the loan number to an ID, loads the loan through
 * LoanStore, reads the borrower's name, number and mobile, and then adds the address fields, the
 * program parameters and today's date.
 */
#include "loans/contract_document.h"

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/program_folder.h"
#include "loans/loan_store.h"

namespace kelvane {

void readBorrowerAddress(Database& db, qint64 clientId, ContractBorrower& borrower) {
    QueryResult r;
    // A failed or empty read leaves the borrower's fields as they were.
    if (db.select(QStringLiteral("Select Address, Company from TBuy where ID=?"), {clientId}, r) &&
        !r.rows.isEmpty()) {
        borrower.address = r.rows.first().value(0).toString();
        borrower.company = r.rows.first().value(1).toString();
    }
}

std::optional<ContractDocumentInput> storedContractInput(Database& db, const QString& billId,
                                                         QString* error) {
    QueryResult r;
    if (!db.select(QStringLiteral("Select ID from TDKMain where BillID=?"), {billId}, r, error))
        return std::nullopt;
    if (r.rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("没有贷款单号为“%1”的贷款！").arg(billId);
        return std::nullopt;
    }
    LoanStore store(db);
    auto contract = store.load(r.rows.first().value(0).toLongLong(), error);
    if (!contract)
        return std::nullopt;
    ContractDocumentInput input;
    input.contract = *contract;
    QueryResult b;
    if (!db.select(QStringLiteral("Select Name, SFCode, Mobile from TBuy where ID=?"),
                   {contract->loan.ClientID}, b, error))
        return std::nullopt;
    // A loan whose borrower record is gone still yields input, with an empty borrower. The address
    // fields start empty here and readBorrowerAddress fills them.
    if (!b.rows.isEmpty())
        input.borrower = {b.rows.first().value(0).toString(), b.rows.first().value(1).toString(),
                          b.rows.first().value(2).toString(), QString(), QString()};
    readBorrowerAddress(db, contract->loan.ClientID, input.borrower);
    input.params = DM().para();
    input.today = QDate::currentDate();
    return input;
}

QString contractDocumentPath(const QString& billId) {
    const QString name = billId.trimmed();
    // Slashes of either kind and a leading dot are refused, so for example "../x" and "a/b" both
    // give an empty path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')))
        return QString();
    return ProgramPath(QStringLiteral("DB/") + name + QStringLiteral(".docx"));
}

}  // namespace kelvane
