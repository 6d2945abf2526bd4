#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The fund daily report of the whole business: eighteen rows (YWType, DataType,
// Data) of funds put in, loans lent out and funds borrowed, as of a reference
// day. Contracts count once effective; their waste marks are not looked at. A
// sum over no line stays empty.
bool queryFundDailyReport(Database& db, const QDate& reference, GridRows& rows);
// The columns of DBGridEh7, in order.
QVector<GridColumn> fundDailyReportColumns();
// The label of a row (DataType 0..17); rows 2 to 17 end in a TAB.
QString fundDailyReportLabel(int dataType);

}  // namespace kelvane
