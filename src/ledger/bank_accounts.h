#pragma once

#include <QList>

#include <optional>

#include "ledger/ledger_records.h"

namespace kelvane {

// Reads the accounts by name, enabled ones only unless includeDisabled; false on
// a read failure.
bool readBanks(bool includeDisabled, QList<TBank>& banks);

// Reads one account. found is false when the key has no row; false on a read failure.
bool readBank(qint64 id, TBank& bank, bool& found);

// Inserts (ID < 0, ID is then set) or updates an account; false on failure.
bool saveBank(TBank& bank);

enum class BankDeletion { Allowed, HasLedger, CheckFailed };
// An account that has ever been posted to keeps its row (it can be disabled).
BankDeletion bankDeletion(qint64 id);
bool deleteBank(qint64 id);

// The running balance of an account; nullopt before its first posting or on an error.
std::optional<TBankTotal> readBankTotal(qint64 bankId);
// The postings of an account in posting order.
QList<TBankDetail> readBankDetails(qint64 bankId);
// The journal line of one business record; nullopt when there is none.
std::optional<TXJDetail> readJournalLine(int billType, qint64 mainId);

}  // namespace kelvane
