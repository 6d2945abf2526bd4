/*
 * Turns business events into account movements and journal lines. Each event pairs an account step
 * with a journal step inside one savepoint through postEvent. The account step is skipped unless
 * UseXJBank is 1, and postJournalFor skips its write unless UseXJMX is 1. DealABankDetail reads
 * the account's balance, derives the new one with setMovementAmount, rewrites TBankTotal and
 * inserts the TBankDetail row. storeJournalLine builds a TXJDetail from an XJPostRecord, looks up
 * its document number and party name, and overwrites any line with the same BillType and MainID.
 */
#include "ledger/posting.h"

#include <QDateTime>

#include "frame/data_module.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "ledger/ledger_tables.h"

namespace kelvane {

namespace {

bool accountLedgerOn() {
    return state().params.UseXJBank == 1;
}

bool journalOn() {
    return state().params.UseXJMX == 1;
}

// Runs body inside a savepoint; keeps its writes only when it succeeded.
template <typename Body>
bool atomically(Body body) {
    Transaction tx(DM().db());
    // The && chain runs body only when the savepoint opened. It reaches commit only when body
    // returned true, so a failed step never commits its partial writes.
    return tx.active() && body() && tx.commit();
}

// The journal line of the pending record: its document number, direction,
// amounts and party looked up from the business record.
TXJDetail journalLineOf(const XJPostRecord& r) {
    TDM& dm = DM();
    // Each lookup binds id to the one placeholder of sql and yields the first column of the found
    // row as text.
    auto lookup = [&dm](const char* sql, qint64 id) {
        return dm.GetDataBySQL(QLatin1String(sql), {id});
    };
    TXJDetail x;
    x.MainID = r.MainID;
    x.BillType = r.BillType;
    x.OcrTime = QDateTime::currentDateTime();
    x.BankID = r.BankID;
    x.BankName = r.BankName;
    x.BankNo = r.BankNo;
    x.BankKRH = r.BankKRH;
    x.TgtBankName = r.TgtBankName;
    x.TgtBankNo = r.TgtBankNo;
    x.TgtBankKRH = r.TgtBankKRH;
    x.Desp = r.Desp;
    // The name of whichever party does not apply to the line's type is filled with a single space.
    const QString blank = QStringLiteral(" ");
    switch (r.BillType) {
        case XJLoanPayout:
        case XJLoanRepayment: {
            // For example, a payout of 5000 gives SZType CashOutflow, ZCTotal 5000 and SRTotal 0.
            // A repayment of 5000 gives CashIncome with SRTotal 5000 instead. Both types read
            // ClientName from TBuy.
            const bool payout = r.BillType == XJLoanPayout;
            x.BillID = payout ? lookup("Select BillID from TDKMain where ID=?", r.MainID)
                              : lookup("Select BillID from TDKYDDetail where ID=?", r.MainID);
            x.SZType = payout ? CashOutflow : CashIncome;
            x.ZCTotal = payout ? r.Total : 0.0;
            x.SRTotal = payout ? 0.0 : r.Total;
            x.ProvName = blank;
            x.ClientID = r.PartyID;
            x.ClientName = lookup("Select Name from TBuy where ID=?", r.PartyID);
            break;
        }
        case XJFinancingIn:
        case XJFinancingPayment: {
            const bool receipt = r.BillType == XJFinancingIn;
            x.BillID = receipt ? lookup("Select BillID from TRZMain where ID=?", r.MainID)
                               : lookup("Select BillID from TRZDetail where ID=?", r.MainID);
            x.SZType = receipt ? CashIncome : CashOutflow;
            x.ZCTotal = receipt ? 0.0 : r.Total;
            x.SRTotal = receipt ? r.Total : 0.0;
            x.ProvID = r.PartyID;
            x.ProvName = lookup("Select ClientName from TProvider where ID=?", r.PartyID);
            x.ClientName = blank;
            break;
        }
        // A BillType outside 0..3 leaves BillID, direction, amounts and party at their defaults.
        default:
            break;
    }
    return x;
}

bool postJournalFor(const XJPostRecord& journal, int billType, qint64 mainId, double amount) {
    // With the journal off this returns true having written nothing, so postEvent still keeps the
    // account step.
    if (!journalOn())
        return true;
    // The dialog chose the type; a mismatch means the caller skipped it.
    if (journal.BillType != billType)
        return false;
    // The copy takes the event's record ID. The caller's record is left as the dialog returned it.
    XJPostRecord line = journal;
    line.MainID = mainId;
    // The journal keeps the amount as the dialog showed it, to the cent.
    line.Total = roundForDisplay(amount, 2);
    return storeJournalLine(line);
}

bool dropJournalLine(int billType, qint64 lineId) {
    // Deletes by BillType and MainID without checking UseXJMX. The undo events therefore remove
    // the line even while the journal is off.
    return DM().ExecASQL(QStringLiteral("Delete from TXJDetail where BillType=? and MainID=?"),
                         {billType, lineId});
}

// The account posting (when the account ledger is on) and then the journal step of
// one event, kept or dropped together.
template <typename AccountPosting, typename JournalStep>
bool postEvent(AccountPosting account, JournalStep journal) {
    // The account step runs first. If it fails, the journal step is short-circuited and the
    // savepoint is not committed.
    return atomically([&] { return (!accountLedgerOn() || account()) && journal(); });
}

// Posts a movement built by one of the event's builders.
bool postMovement(qint64 bankId, const TBankDetail& m, double amount) {
    // Only the builder's direction, kind, document, remark, handler and parties are passed on.
    // DealABankDetail sets the moment, amounts and balance itself.
    return DealABankDetail(bankId, m.CustType, amount, m.BillID, m.BillType, m.Desp, m.YWJB,
                           m.ClientID, m.ProvID);
}

}  // namespace

TBankDetail loanPayoutMovement(const LoanPosting& loan) {
    TBankDetail m;
    m.CustType = CashOutflow;
    m.BillType = BankLoanPayout;
    m.BillID = loan.billId;
    m.Desp = loan.desp;
    m.YWJB = loan.ywjb;
    m.ClientID = loan.borrowerId;
    return m;
}

TBankDetail loanRepaymentMovement(const LoanPosting& loan, RepaymentKind kind) {
    TBankDetail m;
    m.CustType = CashIncome;
    m.BillType = BankLoanRepayment;
    m.BillID = loan.billId;
    // Repayments carry a fixed remark chosen by kind and no YWJB, so the loan's own remark is not
    // used.
    m.Desp = kind == RepaymentKind::Early ? QStringLiteral("提前还贷") : QStringLiteral("正常还贷");
    m.ClientID = loan.borrowerId;
    return m;
}

TBankDetail financingReceiptMovement(const FinancingPosting& financing) {
    TBankDetail m;
    m.CustType = CashIncome;
    m.BillType = BankFinancingIn;
    m.BillID = financing.billId;
    m.Desp = financing.desp;
    m.YWJB = financing.ywjb;
    m.ProvID = financing.lenderId;
    return m;
}

// Unlike the receipt, a payment movement carries no remark or handler.
TBankDetail financingPaymentMovement(const FinancingPosting& financing) {
    TBankDetail m;
    m.CustType = CashOutflow;
    m.BillType = BankFinancingPay;
    m.BillID = financing.billId;
    m.ProvID = financing.lenderId;
    return m;
}

TBankDetail adjustmentMovement(const QString& billId, const QString& desp, const QString& ywjb) {
    TBankDetail m;
    // Always income. A negative signedAmount from postAdjustment lowers the balance through
    // setMovementAmount.
    m.CustType = CashIncome;
    m.BillType = BankAdjustment;
    m.BillID = billId;
    m.Desp = desp;
    m.YWJB = ywjb;
    return m;
}

void setMovementAmount(TBankDetail& movement, double previous, double amount) {
    // Any nonzero CustType counts as an outflow. Example: previous 1000, outflow 200 gives
    // OutTotal 200 and Total 800. Income of -200 gives IncomeTotal -200 and Total 800.
    const bool outflow = movement.CustType != 0;
    movement.PreTotal = previous;
    movement.IncomeTotal = outflow ? 0.0 : amount;
    movement.OutTotal = outflow ? amount : 0.0;
    movement.Total = outflow ? previous - amount : previous + amount;
}

bool DealABankDetail(qint64 BankID, int CustType, double Amount, const QString& BillID,
                     int BillType, const QString& Desp, const QString& YWJB, qint64 ClientID,
                     qint64 ProvID) {
    // Balance and movement are written together, so the latest movement's Total is
    // always the account's balance.
    return atomically([&] {
        Database& db = DM().db();
        double previous = 0;
        bool hasBalance = false;
        {
            // A missing TBankTotal row means the account has no balance yet, so it starts at 0.
            // Only a failed query, where st.ok() is false, aborts the posting.
            Statement st(db, QStringLiteral("Select Total from TBankTotal where BankID=?"),
                         {BankID});
            hasBalance = st.next();
            if (hasBalance)
                previous = st.real(0);
            else if (!st.ok())
                return false;
        }
        TBankDetail movement;
        movement.BankID = BankID;
        movement.BillType = BillType;
        movement.BillID = BillID;
        movement.ProvID = ProvID;
        movement.ClientID = ClientID;
        movement.OcrTime = QDateTime::currentDateTime();
        movement.Desp = Desp;
        movement.YWJB = YWJB;
        movement.CustType = CustType;
        setMovementAmount(movement, previous, Amount);
        // The balance row keeps only the latest movement's in and out amounts next to the new
        // Total. It is updated when it exists and inserted on the account's first movement.
        const QString balanceSql =
            hasBalance ? QStringLiteral(
                             "Update TBankTotal set Total=?,InComeTotal=?,OutTotal=? "
                             "where BankID=?")
                       : QStringLiteral(
                             "Insert into TBankTotal (Total,InComeTotal,OutTotal,BankID) "
                             "values (?,?,?,?)");
        if (!db.exec(balanceSql, {movement.Total, movement.IncomeTotal, movement.OutTotal, BankID}))
            return false;
        StatementCache statements(db);
        return bankDetailTable().insert(statements, movement);
    });
}

bool storeJournalLine(const XJPostRecord& r) {
    // Built before the savepoint opens, so the document and party lookups and the OcrTime happen
    // outside it.
    TXJDetail line = journalLineOf(r);
    return atomically([&] {
        // A later posting for the same record replaces its line.
        const QString existing = DM().GetDataBySQL(
            QStringLiteral("Select ID from TXJDetail where BillType=? and MainID=?"),
            {line.BillType, line.MainID});
        // An empty result parses as 0, so ID is 0 when no line exists. Otherwise it is the found
        // line's ID, making save overwrite that line.
        line.ID = existing.toLongLong();
        StatementCache statements(DM().db());
        return journalTable().save(statements, line);
    });
}

bool DealAXJDetail(const XJPostRecord& line) {
    if (storeJournalLine(line))
        return true;
    // Failures are reported here with a modal message. storeJournalLine stays silent for callers
    // that report the whole save.
    prompts().message(nullptr, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
    return false;
}

// The account moves by loan.total and the journal line points at loanId.
bool postLoanPayout(const XJPostRecord& journal, const LoanPosting& loan) {
    return postEvent(
        [&] { return postMovement(journal.BankID, loanPayoutMovement(loan), loan.total); },
        [&] { return postJournalFor(journal, XJLoanPayout, loan.loanId, loan.total); });
}

bool postLoanRepayment(const XJPostRecord& journal, const LoanPosting& loan, qint64 lineId,
                       double amount, RepaymentKind kind) {
    // The same amount goes to the account and, rounded, to the journal line of schedule line
    // lineId.
    return postEvent(
        [&] { return postMovement(journal.BankID, loanRepaymentMovement(loan, kind), amount); },
        [&] { return postJournalFor(journal, XJLoanRepayment, lineId, amount); });
}

bool postLoanRepaymentUndo(qint64 bankId, const LoanPosting& loan, qint64 lineId,
                           double paidTotal) {
    return postEvent(
        [&] {
            // An outflow of the amount paid reverses the earlier repayment income.
            return DealABankDetail(bankId, CashOutflow, paidTotal, loan.billId, BankRepaymentUndo,
                                   QString(), QString(), loan.borrowerId, 0);
        },
        [&] { return dropJournalLine(XJLoanRepayment, lineId); });
}

bool postLoanWaste(qint64 bankId, const LoanPosting& loan, bool effective) {
    // Posts nothing when the account ledger is off or the loan never took effect, since no payout
    // was posted then.
    if (!accountLedgerOn() || !effective)
        return true;
    // A negative outflow raises the balance. With a balance of 10000 and a loan.total of 3000,
    // Total becomes 13000. No journal step is taken.
    return DealABankDetail(bankId, CashOutflow, -loan.total, loan.billId, BankLoanWaste,
                           QStringLiteral("废弃借款单据：") + loan.desp, loan.ywjb, loan.borrowerId,
                           0);
}

bool postFinancingReceipt(const XJPostRecord& journal, const FinancingPosting& financing) {
    return postEvent(
        [&] {
            return postMovement(journal.BankID, financingReceiptMovement(financing),
                                financing.total);
        },
        [&] {
            return postJournalFor(journal, XJFinancingIn, financing.financingId, financing.total);
        });
}

bool postFinancingMadeEffective(qint64 bankId, const FinancingPosting& financing) {
    if (!accountLedgerOn())
        return true;
    // Posts the receipt only to the account, in DealABankDetail's own savepoint, and writes no
    // journal line.
    return postMovement(bankId, financingReceiptMovement(financing), financing.total);
}

bool postFinancingPayment(const XJPostRecord& journal, const FinancingPosting& financing,
                          qint64 lineId, double amount) {
    // The account step uses the unrounded amount, and the journal line points at schedule line
    // lineId.
    return postEvent(
        [&] { return postMovement(journal.BankID, financingPaymentMovement(financing), amount); },
        [&] { return postJournalFor(journal, XJFinancingPayment, lineId, amount); });
}

bool postFinancingPaymentUndo(qint64 bankId, const FinancingPosting& financing, qint64 lineId,
                              double paidTotal) {
    return postEvent(
        [&] {
            // Income of the amount paid reverses the earlier payment outflow. The lender goes in
            // ProvID.
            return DealABankDetail(bankId, CashIncome, paidTotal, financing.billId, BankPaymentUndo,
                                   QString(), QString(), 0, financing.lenderId);
        },
        [&] { return dropJournalLine(XJFinancingPayment, lineId); });
}

bool postFinancingWaste(qint64 bankId, const FinancingPosting& financing, bool effective) {
    if (!accountLedgerOn() || !effective)
        return true;
    // Negative income lowers the balance by financing.total. No journal step is taken.
    return DealABankDetail(bankId, CashIncome, -financing.total, financing.billId,
                           BankFinancingWaste, QStringLiteral("废弃融资单据：") + financing.desp,
                           financing.ywjb, 0, financing.lenderId);
}

bool postAdjustment(qint64 bankId, double signedAmount, const QString& billId, const QString& desp,
                    const QString& ywjb) {
    // UseXJBank is not checked here.
    return postMovement(bankId, adjustmentMovement(billId, desp, ywjb), signedAmount);
}

}  // namespace kelvane
