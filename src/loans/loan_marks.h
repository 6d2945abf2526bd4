#pragma once

#include <QString>

#include "ledger/posting.h"

namespace kelvane {

// The register's actions on a whole loan. Each runs in one transaction: a
// change and its postings land together or not at all.

// Lines of the loan that have received any money (repaid or partly repaid).
int repaidLineCount(const QString& billId);

// Deletes the loan's lines and then its row.
bool deleteLoan(qint64 loanId, const QString& billId);

// "预登记生效": posts the payout (event 2) with the journal dialog's record and
// marks the loan effective.
bool makeLoanEffective(const XJPostRecord& journal, const LoanPosting& loan);

// The loan's marks: SZStu (0 normal, 1 doubtful, 2 dead) and JTStu (IOU received).
bool setBadDebtState(qint64 loanId, int szStu);
bool setIouState(qint64 loanId, int jtStu);

// The attention level (0..3) of a borrower, shown on all of the borrower's loans.
bool setAttentionLevel(qint64 clientId, int level);

// "废弃标记": reverses the payout of an effective loan on the account and marks
// the loan wasted.
bool wasteLoan(qint64 bankId, const LoanPosting& loan, bool effective);

}  // namespace kelvane
