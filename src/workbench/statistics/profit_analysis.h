#pragma once

#include <QDate>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The profit analysis of a period (both days included): one row of interest
// received on fully repaid loan lines (LXGH, with overdue fees and extension
// interest), interest paid on fully paid financing lines (LXZF), and their
// difference LR (an empty sum counting as 0). Partly repaid lines do not count.
bool queryProfitAnalysis(Database& db, const QDate& start, const QDate& end, GridRows& rows);
// The columns of DBGridEh10, in order.
QVector<GridColumn> profitAnalysisColumns();

}  // namespace kelvane
