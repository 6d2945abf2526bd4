#pragma once

#include <QString>

#include "ledger/ledger_records.h"

namespace kelvane {

// The two posting routines and the thirteen business events that call them.
//
// Every routine here runs in a transaction of its own, nested as a savepoint in
// the caller's: a screen opens one Transaction around its business save and the
// postings of that save, and commits only when all of them returned true. So a
// business change and its postings land together or not at all.

// Appends one movement to an account and rewrites its running balance. CustType 0
// is income, any other value an outflow; a negative Amount reverses the direction.
// No rounding. False when the database refused (nothing of the posting is kept).
bool DealABankDetail(qint64 BankID, int CustType, double Amount, const QString& BillID,
                     int BillType, const QString& Desp, const QString& YWJB, qint64 ClientID,
                     qint64 ProvID);

// Stores the journal line `line`, replacing the line of the same BillType and
// MainID. Shows "存储数据发生错误！" and returns false when the database refused.
bool DealAXJDetail(const XJPostRecord& line);
// The same without the message, for callers that report the whole save's failure.
bool storeJournalLine(const XJPostRecord& line);

// A loan as the ledger posts it.
struct LoanPosting {
    qint64 loanId = 0;  // TDKMain.ID
    QString billId;     // loan number
    qint64 borrowerId = 0;
    double total = 0;
    QString desp;
    QString ywjb;
};

// A financing as the ledger posts it; total in yuan.
struct FinancingPosting {
    qint64 financingId = 0;  // TRZMain.ID
    QString billId;          // financing number
    qint64 lenderId = 0;
    double total = 0;
    QString desp;
    QString ywjb;
};

enum class RepaymentKind { Normal, Early };

// What an event's account movement says (direction, kind, document, party,
// remark), before its account, moment and amounts: one answer for the postings
// made one by one and for a history written at once (the demo business).
TBankDetail loanPayoutMovement(const LoanPosting& loan);
TBankDetail loanRepaymentMovement(const LoanPosting& loan, RepaymentKind kind);
TBankDetail financingReceiptMovement(const FinancingPosting& financing);
TBankDetail financingPaymentMovement(const FinancingPosting& financing);
TBankDetail adjustmentMovement(const QString& billId, const QString& desp, const QString& ywjb);
// Sets a movement's amounts and its balance after `previous`, by its CustType.
void setMovementAmount(TBankDetail& movement, double previous, double amount);

// The events. Each posts to the account only when UseXJBank is 1 and writes the
// journal only when UseXJMX is 1. Events whose account was chosen in the journal
// dialog (AskXJLS) take the record it returned as `journal`: they post to its
// BankID and write its line for the event's record with the event's amount to
// the cent, so the amount comes only from the event. The others take the account
// the picker gave. All return false when a write failed; the caller must then
// roll back its transaction.

// Events 1 and 2: a loan saved effective or made effective; pays the loan out.
bool postLoanPayout(const XJPostRecord& journal, const LoanPosting& loan);
// Events 3 and 4: a repayment received on schedule line lineId.
bool postLoanRepayment(const XJPostRecord& journal, const LoanPosting& loan, qint64 lineId,
                       double amount, RepaymentKind kind);
// Event 5: the last repayment of line lineId undone; paidTotal is its GHTotal before
// clearing. The journal line is removed whatever UseXJMX is.
bool postLoanRepaymentUndo(qint64 bankId, const LoanPosting& loan, qint64 lineId, double paidTotal);
// Event 6: a loan marked waste; only an effective loan is reversed.
bool postLoanWaste(qint64 bankId, const LoanPosting& loan, bool effective);
// Event 7: a financing saved effective; the borrowed sum comes in.
bool postFinancingReceipt(const XJPostRecord& journal, const FinancingPosting& financing);
// Event 8: a pre-registered financing made effective (no journal line).
bool postFinancingMadeEffective(qint64 bankId, const FinancingPosting& financing);
// Events 9 and 10: a payment to the lender on schedule line lineId.
bool postFinancingPayment(const XJPostRecord& journal, const FinancingPosting& financing,
                          qint64 lineId, double amount);
// Event 11: the last payment of line lineId undone; paidTotal is its GHTotal before
// clearing. The journal line is removed whatever UseXJMX is.
bool postFinancingPaymentUndo(qint64 bankId, const FinancingPosting& financing, qint64 lineId,
                              double paidTotal);
// Event 12: a financing marked waste; only an effective financing is reversed.
bool postFinancingWaste(qint64 bankId, const FinancingPosting& financing, bool effective);
// Event 13: a saved adjustment (signed amount) posted as income to its account.
// Adjustments exist only to change a balance, so this posts whatever UseXJBank is.
bool postAdjustment(qint64 bankId, double signedAmount, const QString& billId, const QString& desp,
                    const QString& ywjb);

}  // namespace kelvane
