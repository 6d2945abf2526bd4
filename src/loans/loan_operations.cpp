/*
 * Runs the loan editor's four storing operations on a copy of the contract. Each operation checks
 * what it needs, edits the copy, and hands it to store together with a callback that posts the
 * event's ledger entry for that copy. store clears WasteStu and SalerID, puts a single space in an
 * empty DLR, sets the totals with applyTotals and passes everything to storeLoan. Only when
 * storeLoan succeeds is the copy moved into the caller's contract, so a refusal or a failed write
 * leaves the caller's contract untouched.
 */
#include "loans/loan_operations.h"

#include "frame/process_state.h"
#include "ledger/posting.h"
#include "loans/loan_checks.h"
#include "loans/loan_saving.h"
#include "loans/loan_totals.h"

namespace kelvane {

namespace {

// A refusal carries only the message: stored stays false and error stays empty, meaning no write
// was attempted.
LoanOutcome refused(const QString& refusal) {
    return {false, refusal, {}};
}

// Stores `changed` as every save does and, when that lands, makes it the contract.
LoanOutcome store(LoanContract& contract, LoanContract changed, const LoanPostings& postings) {
    Loan& l = changed.loan;
    l.WasteStu = 0;
    l.SalerID = -1;
    if (l.DLR.isEmpty())
        l.DLR = QStringLiteral(" ");
    applyTotals(changed);
    LoanOutcome outcome;
    // storeLoan writes the database's reason into outcome.error when it fails, and stored is
    // exactly its result.
    outcome.stored = storeLoan(changed, postings, &outcome.error);
    if (outcome.stored)
        contract = std::move(changed);
    return outcome;
}

}  // namespace

bool savePaysOut(const LoanContract& contract) {
    // A contract whose ID is 0 or below (the default is -1) counts as new, so saving an already
    // stored loan never pays out.
    return contract.loan.ID <= 0 && state().params.PreRec != 1;
}

QString checkSave(const LoanContract& contract) {
    const QString uncovered = CheckYD(contract.lines);
    // The coverage check runs first and its message wins; checkLoanSave is consulted only when
    // CheckYD returns empty.
    return uncovered.isEmpty() ? checkLoanSave(contract) : uncovered;
}

LoanOutcome saveLoan(LoanContract& contract, const XJPostRecord& journal) {
    const QString refusal = checkSave(contract);
    if (!refusal.isEmpty())
        return refused(refusal);
    // Decided on the unchanged contract, so CheckStu below and the posting callback both follow
    // the same answer.
    const bool paysOut = savePaysOut(contract);
    LoanContract changed = contract;
    // Only a new loan has its states reset; an existing loan keeps its SZStu, JTStu and CheckStu
    // as they were.
    if (changed.loan.ID <= 0) {
        changed.loan.SZStu = 0;
        changed.loan.JTStu = 0;
        changed.loan.CheckStu = paysOut ? 1 : 0;
    }
    return store(contract, std::move(changed), [&](const LoanContract& c) {
        // When the save does not pay out, the callback returns true without posting, so the loan
        // is stored with no ledger entry.
        return !paysOut || postLoanPayout(journal, loanPostingOf(c.loan));
    });
}

LoanOutcome recordRepayment(LoanContract& contract, const RepaymentEntry& entry,
                            const XJPostRecord& journal) {
    // The line is picked before any check, so a schedule with nothing to settle gives
    // kNothingToSettle rather than a save refusal.
    const int row = lineToSettle(contract.lines);
    if (row < 0)
        return refused(kNothingToSettle);
    const QString refusal = checkSave(contract);
    if (!refusal.isEmpty())
        return refused(refusal);
    LoanContract changed = contract;
    // The entry is applied to the copy only after checkSave passed on the contract as it stood
    // before the repayment.
    applyRepayment(changed.lines[row], entry);
    return store(contract, std::move(changed), [&](const LoanContract& c) {
        return postLoanRepayment(journal, loanPostingOf(c.loan), c.lines[row].ID, entry.amount,
                                 RepaymentKind::Normal);
    });
}

LoanOutcome undoLastRepayment(LoanContract& contract, qint64 bankId) {
    const int row = lastRepaidLine(contract.lines);
    // A default LoanOutcome has stored false and both messages empty, so there is nothing to show
    // and nothing was written.
    if (row < 0)
        return {};
    // Only checkLoanSave applies here; the CheckYD coverage check is not run for an undo.
    const QString refusal = checkLoanSave(contract);
    if (!refusal.isEmpty())
        return refused(refusal);
    LoanContract changed = contract;
    // undone captures the line's ID and the total it had received, so the callback can still post
    // them after the line has been returned to unpaid.
    const UndoneRepayment undone = undoRepayment(changed.lines[row]);
    return store(contract, std::move(changed), [&](const LoanContract& c) {
        return postLoanRepaymentUndo(bankId, loanPostingOf(c.loan), undone.lineId,
                                     undone.paidTotal);
    });
}

LoanOutcome recordEarlyRepayment(LoanContract& contract, const EarlyRepaymentProposal& proposal,
                                 const EarlyRepaymentValues& values, const XJPostRecord& journal) {
    const QString partlyRepaid = checkEarlyRepayment(contract.lines);
    if (!partlyRepaid.isEmpty())
        return refused(partlyRepaid);
    LoanContract changed = contract;
    // checkLoanSave then runs on the changed lines, after the early-repayment line has replaced
    // the unpaid ones, and CheckYD is skipped.
    const EarlyRepaymentResult result = applyEarlyRepayment(changed.lines, proposal, values);
    const QString refusal = checkLoanSave(changed);
    if (!refusal.isEmpty())
        return refused(refusal);
    return store(contract, std::move(changed), [&](const LoanContract& c) {
        // result.row indexes the line applyEarlyRepayment produced within the changed lines.
        return postLoanRepayment(journal, loanPostingOf(c.loan), c.lines[result.row].ID,
                                 result.amount, RepaymentKind::Early);
    });
}

}  // namespace kelvane
