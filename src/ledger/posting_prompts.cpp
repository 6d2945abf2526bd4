/*
 * Decides what to ask the operator before each posting event: the journal dialog (AskXJLS), the
 * account picker (SelectABank), or nothing. ruleOf maps the event to an EventRule. preparePosting
 * applies the rule under the UseXJBank and UseXJMX parameters. It returns whether the save may go
 * on, the chosen account ID and the dialog's record, and shows the rule's refusal text when the
 * operator cancelled.
 */
#include "ledger/posting_prompts.h"

#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "ledger/bank_list.h"
#include "ledger/journal_dialog.h"
#include "ledger/ledger_records.h"

namespace kelvane {

namespace {

enum class Ask { Dialog, Picker, Nothing };

// One event's question. journalType is the dialog's business type, 0..3, and is read only for
// Ask::Dialog. refusal is the UTF-8 message shown on cancel.
struct EventRule {
    Ask ask;
    int journalType;  // for Ask::Dialog
    const char* refusal;
};

const char* const kAskBoth =
    "你在参数设置中启用了现金银行/或指定了现金明细自动记帐，这里需要指定款项收支银行！";
const char* const kWasteRefusal = "你启用了现金银行，这里需要指定放贷款项反向支出收入银行！";

// AccountAdjusted and any value outside the switch fall through to Ask::Nothing with an empty
// refusal.
EventRule ruleOf(PostingEvent event) {
    switch (event) {
        case PostingEvent::LoanSavedEffective:
        case PostingEvent::LoanMadeEffective:
            return {Ask::Dialog, XJLoanPayout, kAskBoth};
        case PostingEvent::LoanRepaid:
        case PostingEvent::LoanRepaidEarly:
            return {Ask::Dialog, XJLoanRepayment, kAskBoth};
        case PostingEvent::LoanRepaymentUndone:
            return {Ask::Picker, 0, "你启用了现金银行，这里需要指定撤消收入对应款项支出银行！"};
        case PostingEvent::LoanWasted:
        case PostingEvent::FinancingWasted:
            return {Ask::Picker, 0, kWasteRefusal};
        case PostingEvent::FinancingSavedEffective:
            return {Ask::Dialog, XJFinancingIn, "你启用了现金银行，这里需要指定款项收入银行！"};
        case PostingEvent::FinancingMadeEffective:
            return {Ask::Picker, 0, "你启用了现金银行，这里需要指定拆借款项收入银行！"};
        case PostingEvent::FinancingPaid:
        case PostingEvent::FinancingSettledEarly:
            return {Ask::Dialog, XJFinancingPayment, kAskBoth};
        case PostingEvent::FinancingPaymentUndone:
            return {Ask::Picker, 0, "你启用了现金银行，这里需要指定撤消收入对应款项收入银行！"};
        case PostingEvent::AccountAdjusted:
            break;
    }
    return {Ask::Nothing, 0, ""};
}

}  // namespace

PreparedPosting preparePosting(QWidget* parent, const PostingRequest& request) {
    const Parameters& p = state().params;
    const EventRule rule = ruleOf(request.event);
    // Starts as proceed with bankId -1. When nothing is asked, the posting goes on with that
    // account ID.
    PreparedPosting prepared{true, -1, {}};
    switch (rule.ask) {
        case Ask::Dialog:
            // The dialog is asked when either the account ledger or the journal is on. A cancelled
            // dialog, with no record returned, stops the save.
            if (p.UseXJBank == 1 || p.UseXJMX == 1) {
                const std::optional<XJPostRecord> journal = AskXJLS(
                    parent, rule.journalType, request.partyId, request.mainId, request.amount);
                prepared.proceed = journal.has_value();
                if (journal) {
                    prepared.bankId = journal->BankID;
                    prepared.journal = *journal;
                }
            }
            break;
        case Ask::Picker:
            // The picker is asked only when the account ledger is on and the record is effective.
            // SelectABank's result decides whether to go on.
            if (p.UseXJBank == 1 && request.effective)
                prepared.proceed = SelectABank(parent, &prepared.bankId, nullptr);
            break;
        case Ask::Nothing:
            break;
    }
    // Reached only after a cancelled dialog or picker, since every other path leaves proceed true.
    if (!prepared.proceed)
        prompts().message(parent, QString::fromUtf8(rule.refusal));
    return prepared;
}

}  // namespace kelvane
