#pragma once

#include <QtGlobal>

#include "ledger/ledger_records.h"

class QWidget;

namespace kelvane {

// The thirteen business events that move money, numbered as the ledger knows them.
enum class PostingEvent {
    LoanSavedEffective = 1,   // loan editor, new effective loan (journal type 0)
    LoanMadeEffective,        // "预登记生效" of a loan (type 0)
    LoanRepaid,               // repayment of a schedule line (type 1)
    LoanRepaidEarly,          // early repayment (type 1)
    LoanRepaymentUndone,      // "撤消已归还" (picker)
    LoanWasted,               // "废弃标记" of a loan (picker when effective)
    FinancingSavedEffective,  // financing editor, new effective financing (type 2)
    FinancingMadeEffective,   // "预登记生效" of a financing (picker)
    FinancingPaid,            // payment on a financing schedule line (type 3)
    FinancingSettledEarly,    // "提前支付" (type 3)
    FinancingPaymentUndone,   // "撤消已支付" (picker)
    FinancingWasted,          // "废弃标记" of a financing (picker when effective)
    AccountAdjusted,          // adjustment editor (its own account choice)
};

struct PostingRequest {
    PostingEvent event;
    qint64 partyId = 0;     // borrower or lender (journal dialog events)
    qint64 mainId = 0;      // record of the journal line; provisional for a new record
    double amount = 0;      // shown in the journal dialog
    bool effective = true;  // waste marks: only an effective document is reversed
};

struct PreparedPosting {
    bool proceed = false;  // false: the operator gave no account, abandon the operation
    qint64 bankId = -1;    // the account to post to (−1 when no account posting is due)
    XJPostRecord journal;  // what the journal dialog returned (its events only)
};

// What a screen runs before it stores a money-moving change: the journal dialog or
// the account picker as the event and the parameters require. When the operator
// gives no account, this shows the event's message and returns proceed = false,
// and the screen abandons the operation with nothing written. Otherwise the
// screen hands the account or the journal record to the operation that stores
// its change with the event's posting (ledger/posting.h).
PreparedPosting preparePosting(QWidget* parent, const PostingRequest& request);

}  // namespace kelvane
