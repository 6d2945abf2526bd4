/*
 * Checks, pays, settles and stores financing contracts. Each storing operation copies the
 * contract, changes the copy (a line's payment, the totals, the lines' accounts) and hands it to
 * storeWith. storeWith saves the copy and writes its cash postings in one transaction. Only after
 * the commit does it replace the caller's contract, so a refusal or failure leaves that contract
 * unchanged. The check functions return an empty string when all is well and the message to show
 * otherwise.
 */
#include "financing/financing_operations.h"

#include <cmath>
#include <functional>

#include "financing/financing_schedule.h"
#include "financing/financing_store.h"
#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "ledger/posting.h"

namespace kelvane {

namespace {

// Not stored, carrying the message to show; used for cases decided before anything is written.
FinancingOutcome refused(const QString& refusal) {
    return {false, refusal, {}};
}

FinancingPosting postingOf(const FinancingMain& m) {
    return {m.ID, m.BillID, m.ClientID, m.Total, m.Desp, m.YWJB};
}

// Lines without a remittance account take the lender's.
void takeLenderAccount(FinancingContract& c, const Lender& lender) {
    // Only lines with an empty account number are filled, so an account already set on a line
    // stays.
    for (FinancingLine& l : c.lines)
        if (l.BankNo.isEmpty()) {
            l.Bank = lender.Bank;
            l.BankNo = lender.BankNo;
            l.KHR = lender.KHR;
        }
}

// Stores `changed` with the event's postings in one transaction and, when that
// lands, makes it the contract.
FinancingOutcome storeWith(FinancingContract& contract, FinancingContract changed,
                           const std::function<bool(const FinancingContract&)>& postings) {
    Database& db = DM().db();
    QString error;
    Transaction tx(db);
    // A taken bill number comes back as a refusal rather than a storage failure.
    bool ok = tx.active() && FinancingStore(db).save(changed, &error);
    if (!ok && error == kFinancingNumberTaken)
        return refused(error);
    if (ok && !postings(changed)) {
        ok = false;
        error = QStringLiteral("现金银行/现金明细记帐失败");
    }
    if (ok && !tx.commit()) {
        ok = false;
        error = db.lastErrorMessage();
    }
    FinancingOutcome outcome;
    if (!ok) {
        tx.rollback();
        // Without a message of its own, the database's last error is reported.
        outcome.error = error.isEmpty() ? db.lastErrorMessage() : error;
        return outcome;
    }
    contract = std::move(changed);
    outcome.stored = true;
    return outcome;
}

}  // namespace

QString checkFinancingSchedule(const FinancingContract& c) {
    // A contract with no lines is accepted only as a demand one, with no maturity date.
    if (c.lines.isEmpty())
        return c.main.RZEnd.isValid()
                   ? QStringLiteral("请至少指定一条支付约定！\r除非不指定到期日期（活期）！")
                   : QString();
    const double left = principalLeft(c.lines);
    // Principal under one cent left is ignored; 0.01 or more is reported with the amount.
    if (left >= 0.01)
        return QStringLiteral("还有剩余本金：") + formatNumber(left, QStringLiteral("0.00")) +
               QStringLiteral(" 元未指定支付约定！");
    return QString();
}

QString checkFinancingTerms(const FinancingMain& m) {
    // The test is negated so a NaN amount is refused too; a maturity equal to the financing date
    // is accepted.
    if (!(m.Total >= 0.01))
        return QStringLiteral("请输入融资金额！");
    if (m.RZEnd.isValid() && m.RZEnd < m.RZStart)
        return QStringLiteral("到期日期必须大于等于融资日期！");
    return QString();
}

bool financingCompletes(const FinancingContract& c) {
    // A contract is complete when its lines cover the whole principal and every line is repaid; a
    // partly repaid line keeps it open.
    if (c.lines.isEmpty() || principalLeft(c.lines) >= 0.01)
        return false;
    for (const FinancingLine& l : c.lines)
        if (l.GHStu != Repaid)
            return false;
    return true;
}

bool financingSaveReceivesFunds(const FinancingContract& c) {
    // Only a new contract receives funds on save, and only when PreRec is not 1. Otherwise it is
    // saved with CheckStu 0, and makeFinancingEffective can later post the receipt and set
    // CheckStu to 1.
    return c.main.ID <= 0 && state().params.PreRec != 1;
}

void applyFinancingTotals(FinancingContract& c) {
    // Only repaid lines count, and only their scheduled principal, so a partly repaid line adds
    // nothing to YiHTotal.
    double paid = 0;
    for (const FinancingLine& l : c.lines)
        if (l.GHStu == Repaid)
            paid += l.PayBJ;
    c.main.YiHTotal = paid;
    c.main.FinStu = financingCompletes(c) ? 1 : 0;
    // A contract with maturity takes its last line's date as maturity, or its start date when it
    // has no lines; a demand contract keeps no maturity.
    if (c.main.RZEnd.isValid())
        c.main.RZEnd = c.lines.isEmpty() ? c.main.RZStart : c.lines.last().YDDate;
}

FinancingOutcome saveFinancing(FinancingContract& contract, const XJPostRecord& journal) {
    if (contract.lines.isEmpty() && contract.main.RZEnd.isValid())
        return refused(QStringLiteral("请至少指定一条还贷约定！\r除非不指定到期日期（活期）！"));
    if (contract.main.ClientID <= 0)
        return refused(QStringLiteral("请指定贷款顾客！"));
    if (const QString terms = checkFinancingTerms(contract.main); !terms.isEmpty())
        return refused(terms);
    if (contract.main.BillID.trimmed().isEmpty())
        return refused(QStringLiteral("请输入单号！"));

    Database& db = DM().db();
    FinancingStore store(db);
    QString error;
    // A lender that cannot be read refuses the save, using the store's message when it gives one.
    const std::optional<Lender> lender = store.loadLender(contract.main.ClientID, &error);
    if (!lender)
        return refused(error.isEmpty() ? QStringLiteral("请指定贷款顾客！") : error);

    FinancingContract changed = contract;
    FinancingMain& m = changed.main;
    m.BillID = m.BillID.trimmed();
    m.WasteStu = 0;
    // Decided from the ID the contract has before it is stored.
    const bool receives = financingSaveReceivesFunds(changed);
    if (m.ID <= 0) {
        m.JTStu = 0;
        m.CheckStu = receives ? 1 : 0;
    }
    applyFinancingTotals(changed);
    takeLenderAccount(changed, *lender);

    // The receipt is posted only when funds are received; otherwise the postings step succeeds
    // without writing anything.
    return storeWith(contract, std::move(changed), [&](const FinancingContract& c) {
        return !receives || postFinancingReceipt(journal, postingOf(c.main));
    });
}

// A partly repaid line is finished before any unpaid one: statuses repaid, unpaid, partly repaid
// give 2. Returns -1 when every line is repaid.
int lineToPay(const QList<FinancingLine>& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].GHStu == PartlyRepaid)
            return i;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].GHStu == Unpaid)
            return i;
    return -1;
}

void payLineInFull(FinancingLine& line) {
    // Records the scheduled principal and interest as paid, whatever amount was actually given.
    line.GHTotal = line.PayBJ + line.PayLX;
    line.GHLX = line.PayLX;
    line.GHBJ = line.PayBJ;
    line.GHStu = Repaid;
}

void applyFinancingPayment(FinancingLine& line, const FinancingPayment& payment) {
    const double outstanding = line.PayBJ + line.PayLX - line.GHTotal;
    // Worked example: PayBJ 1000, PayLX 50, nothing paid yet. Paying 30 gives GHLX 30 and GHTotal
    // 30, partly repaid. Paying 100 next covers the 20 interest still owed, so GHLX 50, GHBJ 80
    // and GHTotal 130. Paying the outstanding amount or more marks the line repaid.
    if (payment.amount < outstanding) {
        // A part goes to the interest still unpaid first, the rest to principal.
        const double interestLeft = line.PayLX - line.GHLX;
        if (payment.amount <= interestLeft) {
            line.GHLX += payment.amount;
        } else {
            line.GHLX = line.PayLX;
            line.GHBJ += payment.amount - interestLeft;
        }
        line.GHTotal += payment.amount;
        line.GHStu = PartlyRepaid;
    } else {
        payLineInFull(line);
    }
    line.Desp = payment.remark;
    line.GHDate = wallClock(payment.date);
}

FinancingOutcome recordFinancingPayment(FinancingContract& contract,
                                        const FinancingPayment& payment,
                                        const XJPostRecord& journal) {
    const int row = lineToPay(contract.lines);
    if (row < 0)
        return refused(QStringLiteral("没有需要确认的付息约定！"));
    // Payment is refused while any principal is left without a line to cover it.
    const QString uncovered = checkFinancingSchedule(contract);
    if (!uncovered.isEmpty())
        return refused(uncovered);
    FinancingContract changed = contract;
    applyFinancingPayment(changed.lines[row], payment);
    applyFinancingTotals(changed);
    return storeWith(contract, std::move(changed), [&](const FinancingContract& c) {
        // The posting carries the amount given, which for a full payment can differ from the total
        // recorded on the line.
        return postFinancingPayment(journal, postingOf(c.main), c.lines[row].ID, payment.amount);
    });
}

QString earlySettlementConfirmation(double total) {
    return QStringLiteral("你确认要提前支付吗？\r支付金额为：") +
           formatNumber(total, QStringLiteral("0.00"));
}

QString checkEarlySettlement(const FinancingContract& contract) {
    // Any partly repaid line blocks early settlement.
    for (const FinancingLine& line : contract.lines)
        if (line.GHStu == PartlyRepaid)
            return kPartlyPaidBlocksEarly;
    return QString();
}

EarlyRepaymentProposal proposeEarlySettlement(const FinancingContract& contract, const QDate& today,
                                              int monthLXType) {
    return proposeEarlyRepayment(financingTerms(contract.main, monthLXType),
                                 scheduleLinesOf(contract.lines), today);
}

EarlyRepaymentContext earlySettlementContext(const FinancingContract& contract) {
    return earlyRepaymentContext(financingTerms(contract.main, 0));
}

FinancingOutcome settleFinancingEarly(FinancingContract& contract,
                                      const EarlyRepaymentProposal& proposal,
                                      const EarlyRepaymentValues& values,
                                      const XJPostRecord& journal, bool* settled) {
    const QString partlyPaid = checkEarlySettlement(contract);
    if (!partlyPaid.isEmpty())
        return refused(partlyPaid);
    // The money offered must at least cover the proposal's interest.
    if (values.principal + values.interest < proposal.interest)
        return refused(kEarlySettlementTooSmall);
    FinancingContract changed = contract;
    // The schedule goes through loan lines for the early-repayment code, and the result is copied
    // back before the totals are computed.
    QList<LoanLine> lines = scheduleLinesOf(changed.lines);
    const EarlyRepaymentResult result = applyEarlyRepayment(lines, proposal, values);
    takeScheduleLines(changed.lines, lines);
    applyFinancingTotals(changed);
    // When the lender cannot be read, the lines keep their accounts and the settlement still goes
    // ahead.
    if (const std::optional<Lender> lender =
            FinancingStore(DM().db()).loadLender(changed.main.ClientID))
        takeLenderAccount(changed, *lender);
    const FinancingOutcome outcome =
        storeWith(contract, std::move(changed), [&](const FinancingContract& c) {
            return postFinancingPayment(journal, postingOf(c.main), c.lines[result.row].ID,
                                        result.amount);
        });
    // True only when the store landed and the repayment result reports the contract settled.
    if (settled)
        *settled = outcome.stored && result.settled;
    return outcome;
}

int lastPaidLine(const QList<FinancingLine>& lines) {
    // Walks back over unpaid lines to the last line with any payment: repaid, partly repaid,
    // unpaid gives 1. Returns -1 when there is none.
    int row = int(lines.size()) - 1;
    while (row >= 0 && lines[row].GHStu == Unpaid)
        --row;
    return row;
}

FinancingOutcome undoLastFinancingPayment(FinancingContract& contract, qint64 bankId) {
    const int row = lastPaidLine(contract.lines);
    // With nothing to undo, an empty outcome is returned and nothing is stored.
    if (row < 0)
        return {};
    FinancingContract changed = contract;
    FinancingLine& line = changed.lines[row];
    // The paid amount is read before the line is cleared because the reversing posting needs it;
    // the line's date and remark are left as they are.
    const double paid = line.GHTotal;
    line.GHStu = Unpaid;
    line.GHTotal = 0;
    line.GHBJ = 0;
    line.GHLX = 0;
    applyFinancingTotals(changed);
    return storeWith(contract, std::move(changed), [&](const FinancingContract& c) {
        return postFinancingPaymentUndo(bankId, postingOf(c.main), c.lines[row].ID, paid);
    });
}

QString financingStoreFailure(const QString& error) {
    return QStringLiteral("存储数据库发生错误！\r错误原因：") + error + u'\r';
}

}  // namespace kelvane
