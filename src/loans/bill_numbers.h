#pragma once

#include <QDate>
#include <QString>

namespace kelvane {

// A new loan number from the number pattern (TPara.BillFormatD): the text before
// "[I" with its date tokens filled in, a serial one above the largest number that
// starts with that text, and the text after "I]". Empty when the pattern has no
// serial or the largest number does not carry one.
QString GetBillIDNew(const QString& pattern, const QDate& today);

// Documents numbered by a pattern: loans (TDKMain, BillFormatD) and financing
// contracts (TRZMain, BillFormatR).
enum class NumberedTable { Loans, Financing };

// The same rule over the numbers of either table.
QString nextBillNumber(const QString& pattern, const QDate& today, NumberedTable table);

// Whether a loan number may be stored for the loan `loanId` (-1 for a new loan):
// empty when it may, else the refusal to show.
QString CheckBillID(const QString& billId, qint64 loanId);

}  // namespace kelvane
