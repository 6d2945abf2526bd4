#pragma once

#include <QString>

#include <optional>

#include "frame/statement_cache.h"
#include "loans/loan_records.h"

namespace kelvane {

template <typename T>
class RowMapper;

// Reads and writes a loan with all its rows: TDKMain, its TDKYDDetail lines (by
// MainID), and its TDKJKDBRInfo, TDKDSFProv and TDKFJ rows (by loan number).
// Statements are prepared once per store and reused for every row.
class LoanStore {
  public:
    explicit LoanStore(Database& db);
    ~LoanStore();
    LoanStore(const LoanStore&) = delete;
    LoanStore& operator=(const LoanStore&) = delete;

    // The loan with its lines in ID order, parties by UType, outside lenders by
    // amount (largest first) and attachments. nullopt when there is no such loan
    // (error left empty) or on a database error (error set).
    std::optional<LoanContract> load(qint64 loanId, QString* error = nullptr);

    // Stores the loan and all its rows in one transaction: all of it lands or
    // none. A new loan (ID <= 0) gets its ID; every row takes the loan's ID and
    // current number (so a changed number carries over), lines take the loan's
    // commission rates, new rows get their IDs, and rows dropped from the
    // contract since it was loaded are deleted.
    bool save(LoanContract& contract, QString* error = nullptr);

    // Adds a new loan with its rows inside a transaction the caller holds; for
    // batch work that stores many loans in one transaction.
    bool append(LoanContract& contract, QString* error = nullptr);

  private:
    bool write(LoanContract& contract, QString* error);

    Database& db_;
    StatementCache statements_;
};

// The attachment rows (TDKFJ) of a contract, keyed by its number; the loans
// and the financing contracts keep their files there alike.
const RowMapper<LoanAttachment>& attachmentRows();

}  // namespace kelvane
