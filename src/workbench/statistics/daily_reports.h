#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The two daily reports: one row per borrower (loans) or per lender
// (financings) with the principal and interest of the party's effective,
// non-wasted contracts split by what is due on the reference day. A line is due
// when its agreed date is on or before the reference day. A party without
// contracts is listed with empty values; rows come by principal total, largest
// first, then by name.
struct DailyReportInput {
    QDate reference;  // dtDKJZ / dtCJJZ
    QString party;    // EditDKRBClientName / EditCJRBClientName: name or short code
};

bool queryLoanDailyReport(Database& db, const DailyReportInput& input, GridRows& rows);
// The columns of DBGridEh5, in order.
QVector<GridColumn> loanDailyReportColumns();

bool queryFinancingDailyReport(Database& db, const DailyReportInput& input, GridRows& rows);
// The columns of DBGridEh6, in order.
QVector<GridColumn> financingDailyReportColumns();

// The measures the comparison chart offers for both daily reports.
QStringList dailyReportChartMeasures();

}  // namespace kelvane
