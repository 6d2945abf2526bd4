#pragma once

#include <QList>
#include <QVector>

#include "financing/financing_records.h"
#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

// Columns of the financing editor's schedule grid, in order.
QVector<GridColumn> financingLineColumns();

// The editor's lines as grid rows (the batch shows as "第n期").
GridRows financingLineRows(const QList<FinancingLine>& lines);

}  // namespace kelvane
