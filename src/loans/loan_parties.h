#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "loans/loan_records.h"

namespace kelvane {

class Database;

// A co-borrower row for a borrower picked from the borrower list: the name as
// picked, number, mobile, address and employer from the borrower's record.
LoanParty coBorrowerFrom(Database& db, qint64 clientId, const QString& name);

// A party row as the party dialog confirms it: the type is the drop-down's
// index and an empty identity number is stored as a single space.
LoanParty confirmedParty(int type, const QString& name, const QString& idNumber,
                         const QString& tele, const QString& address, const QString& company);

// Attachment copies for a loan, kept in DB/ under names made from the time
// (the borrower editor's rules): the chosen file, or every file of a folder.
std::optional<LoanAttachment> copyLoanAttachment(const QString& source, const QDateTime& now);
QList<LoanAttachment> importLoanAttachments(const QString& folder, const QDateTime& now);

// A scanned identity image already written to DB/ under fileName.
LoanAttachment scannedAttachment(const QString& fileName);

}  // namespace kelvane
