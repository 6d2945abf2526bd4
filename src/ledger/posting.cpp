#include "ledger/posting.h"

#include <QDateTime>
#include <QStringList>

#include "frame/data_module.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "ledger/ledger_records.h"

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
    return tx.active() && body() && tx.commit();
}

// The document number, direction, amounts and party columns of a journal line.
struct JournalParty {
    QStringList columns;
    SqlParams values;
};

JournalParty journalPartyOf(const XJPostRecord& r) {
    TDM& dm = DM();
    auto lookup = [&dm](const char* sql, qint64 id) {
        return dm.GetDataBySQL(QLatin1String(sql), {id});
    };
    const QString blank = QStringLiteral(" ");
    const QStringList cols{QStringLiteral("BillID"),   QStringLiteral("SZType"),
                           QStringLiteral("ZCTotal"),  QStringLiteral("SRTotal"),
                           QStringLiteral("ProvID"),   QStringLiteral("ProvName"),
                           QStringLiteral("ClientID"), QStringLiteral("ClientName")};
    switch (r.BillType) {
        case XJLoanPayout:
        case XJLoanRepayment: {
            const bool payout = r.BillType == XJLoanPayout;
            const QString billId =
                payout ? lookup("Select BillID from TDKMain where ID=?", r.MainID)
                       : lookup("Select BillID from TDKYDDetail where ID=?", r.MainID);
            return {cols,
                    {billId, payout ? CashOutflow : CashIncome, payout ? r.Total : 0.0,
                     payout ? 0.0 : r.Total, 0, blank, r.PartyID,
                     lookup("Select Name from TBuy where ID=?", r.PartyID)}};
        }
        case XJFinancingIn:
        case XJFinancingPayment: {
            const bool receipt = r.BillType == XJFinancingIn;
            const QString billId =
                receipt ? lookup("Select BillID from TRZMain where ID=?", r.MainID)
                        : lookup("Select BillID from TRZDetail where ID=?", r.MainID);
            return {cols,
                    {billId, receipt ? CashIncome : CashOutflow, receipt ? 0.0 : r.Total,
                     receipt ? r.Total : 0.0, r.PartyID,
                     lookup("Select ClientName from TProvider where ID=?", r.PartyID), 0, blank}};
        }
        default:
            return {};
    }
}

bool postJournalFor(const XJPostRecord& journal, int billType, qint64 mainId, double amount) {
    if (!journalOn())
        return true;
    // The dialog chose the type; a mismatch means the caller skipped it.
    if (journal.BillType != billType)
        return false;
    XJPostRecord line = journal;
    line.MainID = mainId;
    // The journal keeps the amount as the dialog showed it, to the cent.
    line.Total = roundForDisplay(amount, 2);
    return storeJournalLine(line);
}

bool dropJournalLine(int billType, qint64 lineId) {
    return DM().ExecASQL(QStringLiteral("Delete from TXJDetail where BillType=? and MainID=?"),
                         {billType, lineId});
}

// The account posting (when the account ledger is on) and then the journal step of
// one event, kept or dropped together.
template <typename AccountPosting, typename JournalStep>
bool postEvent(AccountPosting account, JournalStep journal) {
    return atomically([&] { return (!accountLedgerOn() || account()) && journal(); });
}

}  // namespace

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
            Statement st(db, QStringLiteral("Select Total from TBankTotal where BankID=?"),
                         {BankID});
            hasBalance = st.next();
            if (hasBalance)
                previous = st.real(0);
            else if (!st.ok())
                return false;
        }
        const bool outflow = CustType != 0;
        const double income = outflow ? 0.0 : Amount;
        const double out = outflow ? Amount : 0.0;
        const double total = outflow ? previous - Amount : previous + Amount;
        const QString balanceSql =
            hasBalance ? QStringLiteral(
                             "Update TBankTotal set Total=?,InComeTotal=?,OutTotal=? "
                             "where BankID=?")
                       : QStringLiteral(
                             "Insert into TBankTotal (Total,InComeTotal,OutTotal,BankID) "
                             "values (?,?,?,?)");
        if (!db.exec(balanceSql, {total, income, out, BankID}))
            return false;
        return db.exec(
            QStringLiteral("Insert into TBankDetail (BankID,BillType,BillID,ProvID,ClientID,"
                           "OcrTime,PreTotal,IncomeTotal,OutTotal,Total,Desp,YWJB,CustType) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {BankID, BillType, BillID, ProvID, ClientID,
             ledgerTimeText(QDateTime::currentDateTime()), previous, income, out, total, Desp, YWJB,
             CustType});
    });
}

bool storeJournalLine(const XJPostRecord& r) {
    JournalParty party = journalPartyOf(r);
    party.columns << QStringLiteral("MainID") << QStringLiteral("BillType")
                  << QStringLiteral("OcrTime") << QStringLiteral("BankID")
                  << QStringLiteral("BankName") << QStringLiteral("BankNo")
                  << QStringLiteral("BankKRH") << QStringLiteral("TgtBankName")
                  << QStringLiteral("TgtBankNo") << QStringLiteral("TgtBankKRH")
                  << QStringLiteral("Desp");
    party.values << r.MainID << r.BillType << ledgerTimeText(QDateTime::currentDateTime())
                 << r.BankID << r.BankName << r.BankNo << r.BankKRH << r.TgtBankName << r.TgtBankNo
                 << r.TgtBankKRH << r.Desp;
    return atomically([&] {
        Database& db = DM().db();
        QString existing = DM().GetDataBySQL(
            QStringLiteral("Select ID from TXJDetail where BillType=? and MainID=?"),
            {r.BillType, r.MainID});
        if (existing.isEmpty()) {
            QStringList marks;
            for (qsizetype i = 0; i < party.columns.size(); ++i)
                marks << QStringLiteral("?");
            return db.exec(QStringLiteral("Insert into TXJDetail (") + party.columns.join(u',') +
                               QStringLiteral(") values (") + marks.join(u',') + u')',
                           party.values);
        }
        // A later posting for the same record replaces its line.
        return db.exec(QStringLiteral("Update TXJDetail set ") +
                           party.columns.join(QStringLiteral("=?,")) +
                           QStringLiteral("=? where ID=?"),
                       party.values + SqlParams{existing.toLongLong()});
    });
}

bool DealAXJDetail(const XJPostRecord& line) {
    if (storeJournalLine(line))
        return true;
    prompts().message(nullptr, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
    return false;
}

bool postLoanPayout(const XJPostRecord& journal, const LoanPosting& loan) {
    return postEvent(
        [&] {
            return DealABankDetail(journal.BankID, CashOutflow, loan.total, loan.billId,
                                   BankLoanPayout, loan.desp, loan.ywjb, loan.borrowerId, 0);
        },
        [&] { return postJournalFor(journal, XJLoanPayout, loan.loanId, loan.total); });
}

bool postLoanRepayment(const XJPostRecord& journal, const LoanPosting& loan, qint64 lineId,
                       double amount, RepaymentKind kind) {
    const QString desp =
        kind == RepaymentKind::Early ? QStringLiteral("提前还贷") : QStringLiteral("正常还贷");
    return postEvent(
        [&] {
            return DealABankDetail(journal.BankID, CashIncome, amount, loan.billId,
                                   BankLoanRepayment, desp, QString(), loan.borrowerId, 0);
        },
        [&] { return postJournalFor(journal, XJLoanRepayment, lineId, amount); });
}

bool postLoanRepaymentUndo(qint64 bankId, const LoanPosting& loan, qint64 lineId,
                           double paidTotal) {
    return postEvent(
        [&] {
            return DealABankDetail(bankId, CashOutflow, paidTotal, loan.billId, BankRepaymentUndo,
                                   QString(), QString(), loan.borrowerId, 0);
        },
        [&] { return dropJournalLine(XJLoanRepayment, lineId); });
}

bool postLoanWaste(qint64 bankId, const LoanPosting& loan, bool effective) {
    if (!accountLedgerOn() || !effective)
        return true;
    return DealABankDetail(bankId, CashOutflow, -loan.total, loan.billId, BankLoanWaste,
                           QStringLiteral("废弃借款单据：") + loan.desp, loan.ywjb, loan.borrowerId,
                           0);
}

bool postFinancingReceipt(const XJPostRecord& journal, const FinancingPosting& financing) {
    return postEvent(
        [&] {
            return DealABankDetail(journal.BankID, CashIncome, financing.total, financing.billId,
                                   BankFinancingIn, financing.desp, financing.ywjb, 0,
                                   financing.lenderId);
        },
        [&] {
            return postJournalFor(journal, XJFinancingIn, financing.financingId, financing.total);
        });
}

bool postFinancingMadeEffective(qint64 bankId, const FinancingPosting& financing) {
    if (!accountLedgerOn())
        return true;
    return DealABankDetail(bankId, CashIncome, financing.total, financing.billId, BankFinancingIn,
                           financing.desp, financing.ywjb, 0, financing.lenderId);
}

bool postFinancingPayment(const XJPostRecord& journal, const FinancingPosting& financing,
                          qint64 lineId, double amount) {
    return postEvent(
        [&] {
            return DealABankDetail(journal.BankID, CashOutflow, amount, financing.billId,
                                   BankFinancingPay, QString(), QString(), 0, financing.lenderId);
        },
        [&] { return postJournalFor(journal, XJFinancingPayment, lineId, amount); });
}

bool postFinancingPaymentUndo(qint64 bankId, const FinancingPosting& financing, qint64 lineId,
                              double paidTotal) {
    return postEvent(
        [&] {
            return DealABankDetail(bankId, CashIncome, paidTotal, financing.billId, BankPaymentUndo,
                                   QString(), QString(), 0, financing.lenderId);
        },
        [&] { return dropJournalLine(XJFinancingPayment, lineId); });
}

bool postFinancingWaste(qint64 bankId, const FinancingPosting& financing, bool effective) {
    if (!accountLedgerOn() || !effective)
        return true;
    return DealABankDetail(bankId, CashIncome, -financing.total, financing.billId,
                           BankFinancingWaste, QStringLiteral("废弃融资单据：") + financing.desp,
                           financing.ywjb, 0, financing.lenderId);
}

bool postAdjustment(qint64 bankId, double signedAmount, const QString& billId, const QString& desp,
                    const QString& ywjb) {
    return DealABankDetail(bankId, CashIncome, signedAmount, billId, BankAdjustment, desp, ywjb, 0,
                           0);
}

}  // namespace kelvane
