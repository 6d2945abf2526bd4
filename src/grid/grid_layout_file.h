#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace kelvane {

// Column widths saved per grid: one line per column, field TAB width, CR LF.
using ColumnWidths = QList<QPair<QString, int>>;

bool writeColumnWidths(const QString& path, const ColumnWidths& widths);

// Reads the widths to apply: lines are matched to `fields` without regard to
// case, lines naming no field are skipped, and a width that is not a whole
// number ends the reading (what was read before stays). Missing file: nothing.
ColumnWidths readColumnWidths(const QString& path, const QStringList& fields);

}  // namespace kelvane
