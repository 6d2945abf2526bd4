#pragma once

#include <QVector>

#include "cli/cli_args.h"
#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane::cli {

// Whether a --format value is one the list commands write.
bool isListFormat(const QString& format);

// Prints rows in the grid's columns, in order, as CSV (with a header line of
// the field names) or as a JSON array of objects; raw values, numbers in full
// precision, empty values as empty cells or null.
int printRows(Io io, const QVector<GridColumn>& columns, const GridRows& rows,
              const QString& format);

}  // namespace kelvane::cli
