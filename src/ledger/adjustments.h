#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "ledger/ledger_records.h"

namespace kelvane {

// The next adjustment number of a day: "T" + yyyyMMdd + a four-digit serial one
// above the day's highest. ok is false (and the number empty) on a read failure.
QString nextAdjustmentNumber(const QDate& day, bool* ok = nullptr);

// Reads an adjustment with its account's name, number and holder. found is false
// when the key has no row; false on a read failure.
bool readAdjustment(qint64 id, TBankTZ& adjustment, bool& found);

enum class AmountReading { Ok, Zero, NotANumber };
// Reads the typed amount as a masked number input is read: spaces dropped, an empty
// or lone-point text counts as zero.
AmountReading readAdjustmentAmount(const QString& text, double* amount);

// Names of the employees in service, offered as handlers of an adjustment.
QStringList activeEmployeeNames();

// Stores a new adjustment (TZType from the sign, CheckStu 1) and posts it to its
// account, both or neither. Sets ID; false on failure.
bool saveAdjustment(TBankTZ& adjustment);

}  // namespace kelvane
