#pragma once

#include <QString>

#include "ledger/posting.h"

namespace kelvane {

// The financing register's actions on a whole contract. Each runs in one
// transaction: a change and its posting land together or not at all.

// Lines of the contract that have had any payment (paid or partly paid).
int paidFinancingLineCount(const QString& billId);

// Deletes the contract's lines and then its row.
bool deleteFinancing(qint64 contractId);

// "预登记生效": the funds come in on the picked account (event 8) and the contract
// becomes effective.
bool makeFinancingEffective(qint64 bankId, const FinancingPosting& financing);

// The IOU mark (JTStu: 1 issued).
bool setFinancingIouState(qint64 contractId, int jtStu);

// "废弃标记": reverses the receipt of an effective contract on the account and
// marks the contract wasted.
bool wasteFinancing(qint64 bankId, const FinancingPosting& financing, bool effective);

}  // namespace kelvane
