#pragma once

#include <QString>

#include <optional>

#include "loans/contract_placeholders.h"

namespace kelvane {

class Database;

// Address and employer of a borrower as its record holds them; empty when
// there is no such borrower.
void readBorrowerAddress(Database& db, qint64 clientId, ContractBorrower& borrower);

// The contract of a stored loan as the editor would fill it: the borrower's
// name, number and mobile from the borrower record. nullopt when there is no
// loan with this number or on a database error (error says which).
std::optional<ContractDocumentInput> storedContractInput(Database& db, const QString& billId,
                                                         QString* error = nullptr);

// Where a loan's contract is written: DB/<loan number>.docx; empty when the
// number would lead out of DB/.
QString contractDocumentPath(const QString& billId);

}  // namespace kelvane
