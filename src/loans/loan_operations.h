#pragma once

#include <QString>

#include "ledger/ledger_records.h"
#include "loans/early_repayment.h"
#include "loans/loan_records.h"
#include "loans/repayment.h"

namespace kelvane {

// The business operations of the loan editor. Each takes the contract as the
// operator left it (header fields and lines), makes its change, and stores the
// loan with all its rows and the event's posting in one transaction. Every store
// sets the totals and FinStu (applyTotals). When an operation is refused or fails
// nothing is written and the contract is as it was; when it stores, the contract
// is what was stored (new rows with their IDs).
//
// `journal` is the record the journal dialog returned for the event and `bankId`
// the account the picker gave (ledger/posting_prompts.h); neither is read while
// the ledger switches are off.

struct LoanOutcome {
    bool stored = false;
    QString refusal;  // nothing was tried: the message to show
    QString error;    // the database refused: its reason
};

// Whether saving the contract pays the loan out: a new loan is saved effective
// unless new loans are pre-registered (PreRec 1). The journal dialog runs first.
bool savePaysOut(const LoanContract& contract);

// What the save refuses: a schedule that leaves principal uncovered (CheckYD),
// then checkLoanSave. Empty when the contract may be saved.
QString checkSave(const LoanContract& contract);

// "保存": stores the contract. A new loan starts normal with no IOU, effective
// or pre-registered as savePaysOut says, and an effective one is paid out
// (event 1).
LoanOutcome saveLoan(LoanContract& contract, const XJPostRecord& journal);

// "回款确认": settles the line lineToSettle picks with the entry, stores the
// contract as the save does and posts the money received (event 3).
LoanOutcome recordRepayment(LoanContract& contract, const RepaymentEntry& entry,
                            const XJPostRecord& journal);

// "撤消已归还": returns the last line with money on it to unpaid and pays what it
// had received back out of account bankId (event 5). With no such line nothing
// is stored and nothing refused.
LoanOutcome undoLastRepayment(LoanContract& contract, qint64 bankId);

// "提前还贷": replaces the unpaid lines by the repaid early-repayment line of the
// proposal and the confirmed values, and posts the money received (event 4).
// The principal need not be covered: the rest is scheduled later.
LoanOutcome recordEarlyRepayment(LoanContract& contract, const EarlyRepaymentProposal& proposal,
                                 const EarlyRepaymentValues& values, const XJPostRecord& journal);

}  // namespace kelvane
