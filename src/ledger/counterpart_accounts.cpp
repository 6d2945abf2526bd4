/*
 * Looks up the bank accounts on the other side of a journal line. journalPartyIsBorrower decides,
 * from the journal type, whether the borrower tables or the lender tables are used. Every list
 * read goes through readAccounts, which maps the three selected columns to bank name, number and
 * holder in that order.
 */
#include "ledger/counterpart_accounts.h"

#include "frame/data_module.h"

namespace kelvane {

namespace {

QList<CounterpartAccount> readAccounts(const QString& sql, const SqlParams& params) {
    QList<CounterpartAccount> accounts;
    Statement st(DM().db(), sql, params);
    while (st.next())
        accounts << CounterpartAccount{st.text(0), st.text(1), st.text(2)};
    // Rows read before a failure are dropped, so a failed query gives an empty list, the same as
    // no rows.
    return st.ok() ? accounts : QList<CounterpartAccount>();
}

}  // namespace

QString journalPartyCaption(int billType, qint64 partyId) {
    if (journalPartyIsBorrower(billType))
        return QStringLiteral("借款人：") +
               DM().GetDataBySQL(QStringLiteral("Select Name from TBuy where ID=?"), {partyId});
    return QStringLiteral("出借人：") +
           DM().GetDataBySQL(QStringLiteral("Select ClientName from TProvider where ID=?"),
                             {partyId});
}

QList<CounterpartAccount> counterpartHistory(int billType, qint64 partyId) {
    const QString where =
        journalPartyIsBorrower(billType) ? QStringLiteral("ClientID") : QStringLiteral("ProvID");
    return readAccounts(QStringLiteral("Select Distinct TgtBankName,TgtBankNo,TgtBankKRH from "
                                       "TXJDetail where ") +
                            where + QStringLiteral("=? Order by TgtBankName,TgtBankNo,TgtBankKRH"),
                        {partyId});
}

CounterpartAccount partyRecordAccount(int billType, qint64 partyId) {
    const QList<CounterpartAccount> found =
        journalPartyIsBorrower(billType)
            ? readAccounts(QStringLiteral("Select Bank,BankNo,Name from TBuy where ID=?"),
                           {partyId})
            : readAccounts(QStringLiteral("Select Bank,BankNo,KHR from TProvider where ID=?"),
                           {partyId});
    // No row, or a failed read, gives a default account.
    return found.isEmpty() ? CounterpartAccount() : found.first();
}

QList<CounterpartAccount> remittanceAccounts(qint64 lenderId) {
    // Lines without an account number are left out.
    return readAccounts(QStringLiteral("Select Distinct Bank,BankNo,KHR from TRZDetail where "
                                       "BankNo<>'' and BillID in (Select BillID from TRZMain "
                                       "where ClientID=?)"),
                        {lenderId});
}

bool storeRemittanceAccount(qint64 lineId, const CounterpartAccount& account) {
    // The placeholders are bank, holder, number, key, so the values follow that order rather than
    // the field order of the struct.
    return DM().ExecASQL(QStringLiteral("Update TRZDetail set Bank=?,KHR=?,BankNo=? where ID=?"),
                         {account.bankName, account.holder, account.bankNo, lineId});
}

}  // namespace kelvane
