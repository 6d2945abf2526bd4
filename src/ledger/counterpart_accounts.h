#pragma once

#include <QList>
#include <QString>

#include "ledger/ledger_records.h"

namespace kelvane {

// Whether a journal type's party is a borrower (types 0, 1) or a lender (2, 3).
inline bool journalPartyIsBorrower(int billType) {
    return billType == XJLoanPayout || billType == XJLoanRepayment;
}

// "借款人：" + borrower's name or "出借人：" + lender's name.
QString journalPartyCaption(int billType, qint64 partyId);

// The distinct counterpart accounts earlier journal lines of this party used.
QList<CounterpartAccount> counterpartHistory(int billType, qint64 partyId);

// The account kept on the party's own record (a borrower's name is the holder).
CounterpartAccount partyRecordAccount(int billType, qint64 partyId);

// The distinct accounts a lender's financing schedule lines were remitted to; an
// empty list on a read failure.
QList<CounterpartAccount> remittanceAccounts(qint64 lenderId);

// Writes a remittance account into one financing schedule line; false on failure.
bool storeRemittanceAccount(qint64 lineId, const CounterpartAccount& account);

}  // namespace kelvane
