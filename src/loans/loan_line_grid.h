#pragma once

#include <QList>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"
#include "loans/loan_records.h"

namespace kelvane {

// Columns of the loan editor's line grid, in order; the amount due sums in the
// system money format.
QVector<GridColumn> loanLineColumns(const QString& moneyFormat = QStringLiteral("#,##0.00"));

// Fields of the grid that stay hidden: the still-to-pay amount and the state of
// the extension interest always, the interest days unless lines count actual days.
QStringList hiddenLoanLineFields(int monthLXType);

// The editor's lines as grid rows (the period shows as "第n期").
GridRows loanLineRows(const QList<LoanLine>& lines);

}  // namespace kelvane
