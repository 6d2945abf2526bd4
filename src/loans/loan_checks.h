#pragma once

#include <QList>
#include <QString>

#include "loans/loan_records.h"

namespace kelvane {

// The borrower's credit line against a loan of `amount` under number `billId`
// (the borrower's other loans count as used): empty when the loan fits, else the
// refusal to show. A database error counts as nothing used.
QString CheckSXLimit(qint64 borrowerId, const QString& billId, double amount);

// Whether the schedule covers the principal: empty when it does (or there is no
// line), else the message naming what is left unscheduled.
QString CheckYD(const QList<LoanLine>& lines);

// Whether a contract may be stored: at least one line, a borrower, a due date not
// before the loan date and a usable loan number. Empty when it may, else the
// refusal to show.
QString checkLoanSave(const LoanContract& contract);

}  // namespace kelvane
