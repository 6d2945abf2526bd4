#pragma once

#include <QString>

#include <functional>

#include "ledger/posting.h"
#include "loans/loan_records.h"

namespace kelvane {

// A loan as the ledger posts it.
LoanPosting loanPostingOf(const Loan& loan);

// The postings that go with a save, run after the loan and its rows are stored
// (so new rows have their IDs); false when one of them failed.
using LoanPostings = std::function<bool(const LoanContract&)>;

// Stores the contract with all its rows and then its postings in one transaction:
// all of it lands or none. On failure the contract is left as it was before the
// call (a new loan stays new) and *error holds the database's reason.
bool storeLoan(LoanContract& contract, const LoanPostings& postings, QString* error);

}  // namespace kelvane
