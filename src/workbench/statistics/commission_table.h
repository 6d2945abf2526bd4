#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// Inputs of the commission table of financings.
struct CommissionInput {
    enum Method { OfInterest = 0, OfPrincipal = 1 };  // cmbCalcStyle
    QDate start;                                      // dtTCStart
    QDate end;                                        // dtTCEnd
    QString handler;                                  // cmbYWJBTC
    QString project;                                  // cmbTZDirectTC
    int method = OfInterest;

    // The previous calendar month, commission of the interest.
    static CommissionInput defaults(const QDate& today);
};

// One row per effective, non-wasted financing whose term overlaps the period,
// by maturity; the commission of each on its outstanding principal (BJLift):
// the principal times the rate, or the interest of the principal over the
// overlap days times the rate. Nothing is rounded.
SqlStatement commissionStatement(const CommissionInput& input);
bool queryCommissionTable(Database& db, const CommissionInput& input, GridRows& rows);
// The columns of DBGridEh14, in order.
QVector<GridColumn> commissionColumns();

// Term in months of a financing: its days ÷ 30, halves to even.
int termMonths(const QDate& start, const QDate& end);
// Days a financing's term shares with the period.
qint64 overlapDays(const QDate& start, const QDate& end, const QDate& periodStart,
                   const QDate& periodEnd);
// Interest per day and per 100 of principal for a rate in its unit (LLType 0..6).
double dailyRate(int rateUnit, double rate, int customDays);

}  // namespace kelvane
