/*
 * Holds one query result and presents it to Qt views column by column, as the ListColumn list
 * describes. Every cell goes through field(), which looks a column name up in the result and reads
 * that row's value. data() then turns the value into an icon, a code text, a formatted number or
 * plain text. setRows and sort both replace or reorder the stored rows inside a model reset, so
 * views reread everything. exportTable reuses data(), so an export carries the texts the grid
 * shows.
 */
#include "grid/query_table_model.h"

#include <algorithm>

#include "frame/number_format.h"

namespace kelvane {

QueryTableModel::QueryTableModel(QList<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// The whole result is replaced inside a reset, so views drop every index and selection they held
// into the old rows.
void QueryTableModel::setRows(const QueryResult& result) {
    beginResetModel();
    result_ = result;
    endResetModel();
}

// Gives an invalid QVariant for a row out of range or for a name the result lacks, so data() shows
// an empty cell rather than failing the lookup.
QVariant QueryTableModel::field(int row, const QString& name) const {
    const int column = result_.columnIndex(name);
    if (row < 0 || row >= result_.rows.size() || column < 0)
        return QVariant();
    return result_.rows.at(row).value(column);
}

// Linear scan from the top; when IDs repeat, the first matching row is returned.
int QueryTableModel::rowOfId(qint64 id) const {
    for (int row = 0; row < result_.rows.size(); ++row)
        if (this->id(row) == id)
            return row;
    return -1;
}

GridTable QueryTableModel::exportTable() const {
    GridTable table;
    for (const ListColumn& column : columns_) {
        table.columnTitles.append(column.title);
        // A column counts as numeric exactly when it has a number format, the same test data()
        // uses to format it.
        table.numericColumns.append(!column.numberFormat.isEmpty());
    }
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        // Icon columns give no display text in data(), so their raw field value, the code itself,
        // is exported instead.
        for (int c = 0; c < columns_.size(); ++c)
            cells.append(columns_.at(c).icons.isEmpty()
                             ? data(index(row, c)).toString()
                             : field(row, columns_.at(c).field).toString());
        table.rows.append(cells);
    }
    return table;
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(result_.rows.size());
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

// Roles are tried in order: decoration only for icon columns, then display text, and every other
// role is empty. A code outside the icons or codes list shows nothing; with three codes, a value
// of 3 gives an empty cell.
QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const ListColumn& column = columns_.at(index.column());
    const QVariant value = field(index.row(), column.field);
    if (role == Qt::DecorationRole && !column.icons.isEmpty()) {
        const int code = value.toInt();
        return code >= 0 && code < column.icons.size() ? QVariant(column.icons.at(code))
                                                       : QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (!column.icons.isEmpty())
        return QVariant();
    if (!column.codes.isEmpty()) {
        const int code = value.toInt();
        return code >= 0 && code < column.codes.size() ? column.codes.at(code) : QString();
    }
    if (!column.numberFormat.isEmpty())
        return formatNumber(value.toDouble(), column.numberFormat);
    // Editors store " " for an empty optional text.
    const QString text = value.toString();
    // Only a single space reads as empty; any other text, even two spaces, is shown unchanged.
    return text == QLatin1String(" ") ? QString() : text;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// An unknown column, or a field the result lacks, leaves the rows untouched and sends no reset.
void QueryTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columns_.size())
        return;
    const int field = result_.columnIndex(columns_.at(column).field);
    if (field < 0)
        return;
    beginResetModel();
    // stable_sort keeps rows with equal keys in their loaded order. Descending tests Greater
    // rather than reversing the ascending result, so ties are not flipped.
    std::stable_sort(result_.rows.begin(), result_.rows.end(),
                     [field, order](const QVariantList& a, const QVariantList& b) {
                         const auto cmp = QVariant::compare(a.value(field), b.value(field));
                         return order == Qt::AscendingOrder ? cmp == QPartialOrdering::Less
                                                            : cmp == QPartialOrdering::Greater;
                     });
    endResetModel();
}

}  // namespace kelvane
