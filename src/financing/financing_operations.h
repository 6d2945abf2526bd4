#pragma once

#include <QDate>
#include <QString>

#include "financing/financing_records.h"
#include "ledger/ledger_records.h"
#include "loans/early_repayment.h"

namespace kelvane {

// The business operations of the financing editor, in the shape of the loan
// operations: each takes the contract as the operator left it and stores it
// with its lines and the event's posting in one transaction; when refused or
// failed nothing is written and the contract is as it was.

struct FinancingOutcome {
    bool stored = false;
    QString refusal;  // nothing was tried: the message to show
    QString error;    // the database refused: its reason
};

// What "保存" checks before anything is asked: a schedule for a contract with a
// maturity, and one that covers the principal. Empty when it may go on.
QString checkFinancingSchedule(const FinancingContract& contract);

// The terms a contract needs before anything is asked: a principal, and a
// maturity not before the financing date. Empty when they hold.
QString checkFinancingTerms(const FinancingMain& contract);

// Whether every line is paid and the lines cover the principal (principal left
// after an early settlement is still owed): the save then marks the contract paid ("已付"),
// after which it can no longer be changed; the editor asks this first.
inline const QString kAllPaidQuestion = QStringLiteral(
    "所有付息约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？");
bool financingCompletes(const FinancingContract& contract);

// Whether saving takes the money in: a new contract, unless new contracts are
// pre-registered (PreRec 1). The journal dialog runs first.
bool financingSaveReceivesFunds(const FinancingContract& contract);

// The principal paid back (PayBJ of the paid lines), the paid state, and a
// maturity moved to the last line's date (the financing date without lines);
// a contract without maturity keeps none.
void applyFinancingTotals(FinancingContract& contract);

// "保存": stores the contract; a new one starts without IOU, effective (and its
// funds received, event 7) or pre-registered as financingSaveReceivesFunds says.
// Lines without a remittance account take the lender's.
FinancingOutcome saveFinancing(FinancingContract& contract, const XJPostRecord& journal);

// A payment to the lender as the payment dialog gives it.
struct FinancingPayment {
    double amount = 0;
    QDate date;
    QString remark;
};

// The line a payment settles: the first partly paid line, else the first unpaid
// one; -1 when every line is paid.
int lineToPay(const QList<FinancingLine>& lines);

// Everything the line was due is received.
void payLineInFull(FinancingLine& line);

// A payment on a line: short of what is outstanding it goes to the unpaid
// interest first and the rest to principal, and the line is partly paid;
// otherwise (also when more is paid) the line is paid in full. The remark
// replaces the line's, the date becomes its payment date.
void applyFinancingPayment(FinancingLine& line, const FinancingPayment& payment);

// "支付确认": pays the line lineToPay picks, stores the contract and posts the
// amount paid (event 9) with the journal dialog's record.
FinancingOutcome recordFinancingPayment(FinancingContract& contract,
                                        const FinancingPayment& payment,
                                        const XJPostRecord& journal);

// "提前支付": the open lines are dropped and one paid line records the principal
// and interest paid now.
inline const QString kEarlySettlementQuestion = QStringLiteral(
    "你确认要提前支付吗？\r一旦提前支付，以前生成的未确认为已归还支付的付息约定将自动删除，"
    "后期约定需要重新添加！\r");
// A partly paid line would be dropped with the money paid on it.
inline const QString kPartlyPaidBlocksEarly =
    QStringLiteral("存在一条部分支付记录，请先处理完部分支付的记录，再做提前支付！");
inline const QString kEarlySettlementTooSmall =
    QStringLiteral("提前支付的金额至少需要大于当前应支付利息！");
QString earlySettlementConfirmation(double total);

// The refusal before anything is asked (a partly paid line), empty when allowed.
QString checkEarlySettlement(const FinancingContract& contract);
// What is proposed as of today: the remaining principal and the interest on it
// since the last paid line (or the financing date), less interest paid up front.
EarlyRepaymentProposal proposeEarlySettlement(const FinancingContract& contract, const QDate& today,
                                              int monthLXType);
// The dialog's reference of a financing contract.
EarlyRepaymentContext earlySettlementContext(const FinancingContract& contract);

// Stores the settlement with its posting (event 10). A settlement that leaves
// principal unpaid keeps the contract open; the remaining principal is then
// scheduled anew and saved as usual. *settled tells whether it closed.
FinancingOutcome settleFinancingEarly(FinancingContract& contract,
                                      const EarlyRepaymentProposal& proposal,
                                      const EarlyRepaymentValues& values,
                                      const XJPostRecord& journal, bool* settled = nullptr);

// The last line with money on it, -1 when none.
int lastPaidLine(const QList<FinancingLine>& lines);

// "撤消已支付": returns the last line with money on it to unpaid and reverses what
// it had received on account bankId (event 11). With no such line nothing is
// stored and nothing refused.
FinancingOutcome undoLastFinancingPayment(FinancingContract& contract, qint64 bankId);

// The message of a failed save as the editor shows it.
QString financingStoreFailure(const QString& error);

}  // namespace kelvane
