/*
 * Holds the loaded query rows and shows them through order_, a list of source-row indices.
 * sortedAll_ keeps every loaded row in sort order, and rebuildOrder derives order_ from it by
 * applying the per-column text filters, so sorting and filtering change independently. Grid rows
 * map to loaded rows through sourceRowAt. Each change to rows, filters or money format resets or
 * updates the view and emits footerChanged for the footer's counts and sums. Field names resolve
 * case-insensitively through a cache that setRows rebuilds.
 */
#include "grid/list_grid_model.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace kelvane {

namespace {

bool isNumeric(const QVariant& v) {
    const int t = v.typeId();
    // Only double, long long and int count as numbers; every other type compares as text.
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
}

// Nulls first, numbers by value, text by its characters.
int compareValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Compares by character codes, so the text "10" sorts before "9".
    return QString::compare(a.toString(), b.toString());
}

bool rightAligned(ColumnDisplay d) {
    return d == ColumnDisplay::Money || d == ColumnDisplay::Number;
}

}  // namespace

ListGridModel::ListGridModel(QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int ListGridModel::fieldIndex(const QString& field) const {
    // Keys are lowercased, so lookup ignores case; -1 when absent.
    const auto it = fieldIndexCache_.constFind(field.toLower());
    return it == fieldIndexCache_.constEnd() ? -1 : it.value();
}

void ListGridModel::setRows(GridRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    fieldIndexCache_.clear();
    // The first of two same-named fields wins, as a dataset's field lookup does.
    for (int i = int(rows_.fields.size()) - 1; i >= 0; --i)
        fieldIndexCache_.insert(rows_.fields[i].toLower(), i);
    columnField_.resize(columns_.size());
    // A column whose field the query lacks gets -1 and shows blank.
    for (int c = 0; c < columns_.size(); ++c)
        columnField_[c] = fieldIndex(columns_[c].field);
    sortedAll_.resize(int(rows_.rows.size()));
    // New rows start in load order 0..n-1; an earlier sort is not applied again.
    std::iota(sortedAll_.begin(), sortedAll_.end(), 0);
    rebuildOrder();
    endResetModel();
    Q_EMIT footerChanged();
}

QVariant ListGridModel::value(int sourceRow, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0 || sourceRow < 0 || sourceRow >= rows_.rows.size())
        return QVariant();
    return rows_.rows[sourceRow][f];
}

QVariantMap ListGridModel::record(int sourceRow) const {
    QVariantMap record;
    if (sourceRow < 0 || sourceRow >= rows_.rows.size())
        return record;
    const QVariantList& row = rows_.rows[sourceRow];
    // Keys keep the fields' own case; with duplicate field names the later value replaces the
    // earlier.
    for (int c = 0; c < rows_.fields.size(); ++c)
        record.insert(rows_.fields[c], row.value(c));
    return record;
}

int ListGridModel::sourceRowAt(int gridRow) const {
    return gridRow >= 0 && gridRow < order_.size() ? order_[gridRow] : -1;
}

int ListGridModel::gridRowOf(int sourceRow) const {
    // Linear search; -1 when the row is filtered out.
    return int(order_.indexOf(sourceRow));
}

void ListGridModel::setValue(int sourceRow, const QString& field, const QVariant& v) {
    const int f = fieldIndex(field);
    if (f < 0 || sourceRow < 0 || sourceRow >= rows_.rows.size())
        return;
    rows_.rows[sourceRow][f] = v;
    const int gridRow = gridRowOf(sourceRow);
    if (gridRow >= 0)
        Q_EMIT dataChanged(index(gridRow, 0), index(gridRow, columnCount() - 1));
    Q_EMIT footerChanged();
}

void ListGridModel::removeSourceRow(int sourceRow) {
    if (sourceRow < 0 || sourceRow >= rows_.rows.size())
        return;
    beginResetModel();
    rows_.rows.removeAt(sourceRow);
    // Later source indices shift down by one, e.g. removing 3 turns 4 and 7 into 3 and 6.
    sortedAll_.removeOne(sourceRow);
    for (int& r : sortedAll_)
        if (r > sourceRow)
            --r;
    rebuildOrder();
    endResetModel();
    Q_EMIT footerChanged();
}

void ListGridModel::setMoneyFormat(const QString& format) {
    moneyFormat_ = format;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    Q_EMIT footerChanged();
}

void ListGridModel::sortByColumn(int column, bool ascending) {
    if (column < 0 || column >= columns_.size())
        return;
    // columnField_ is filled by setRows, which has to run first.
    const int f = columnField_[column];
    beginResetModel();
    if (f >= 0) {
        // stable_sort keeps ties in their previous order, so sorting by one column and then
        // another keeps the first order within equal values.
        std::stable_sort(sortedAll_.begin(), sortedAll_.end(), [&](int a, int b) {
            const int c = compareValues(rows_.rows[a][f], rows_.rows[b][f]);
            return ascending ? c < 0 : c > 0;
        });
    }
    rebuildOrder();
    endResetModel();
}

void ListGridModel::setFilter(int column, const QString& text) {
    // Empty text removes the column's filter; any other text replaces it, one filter per column.
    if (text.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, text);
    beginResetModel();
    rebuildOrder();
    endResetModel();
    Q_EMIT footerChanged();
}

void ListGridModel::clearFilters() {
    if (filters_.isEmpty())
        return;
    filters_.clear();
    beginResetModel();
    rebuildOrder();
    endResetModel();
    Q_EMIT footerChanged();
}

bool ListGridModel::passesFilters(int sourceRow) const {
    for (auto it = filters_.constBegin(); it != filters_.constEnd(); ++it) {
        const int f = columnField_.value(it.key(), -1);
        const QVariant v = f >= 0 ? rows_.rows[sourceRow][f] : QVariant();
        // A row passes only when each filtered column's displayed text, in the money format in
        // force, equals the chosen text exactly.
        if (displayText(columns_[it.key()], v, moneyFormat_) != it.value())
            return false;
    }
    return true;
}

void ListGridModel::rebuildOrder() {
    if (filters_.isEmpty()) {
        order_ = sortedAll_;
        return;
    }
    order_.clear();
    for (int r : sortedAll_)
        if (passesFilters(r))
            order_.push_back(r);
}

QStringList ListGridModel::distinctTexts(int column) const {
    const int f = columnField_.value(column, -1);
    if (f < 0)
        return {};
    QSet<QString> seen;
    for (const QVariantList& row : rows_.rows)
        seen.insert(displayText(columns_[column], row[f], moneyFormat_));
    // Texts come from all loaded rows, not only the shown ones, so other filters do not narrow the
    // choices.
    QStringList out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString ListGridModel::text(int gridRow, int column) const {
    const int src = sourceRowAt(gridRow);
    const int f = columnField_.value(column, -1);
    if (src < 0 || f < 0)
        return QString();
    return displayText(columns_[column], rows_.rows[src][f], moneyFormat_);
}

double ListGridModel::columnSum(int column) const {
    const int f = columnField_.value(column, -1);
    if (f < 0)
        return 0;
    double sum = 0;
    for (int r : order_)
        sum += rows_.rows[r][f].toDouble();
    return sum;
}

int ListGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int ListGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ListGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const GridColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int((rightAligned(column.display) ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            // Level columns always draw their text in red; their background still goes through the
            // colour rule.
            if (column.display == ColumnDisplay::Level && role == Qt::ForegroundRole)
                return QBrush(QColor(220, 40, 40));
            if (!colourRule_)
                return QVariant();
            // The rule receives the source row, so it can read that row's values from the model.
            const RowColours c = colourRule_(*this, sourceRowAt(index.row()));
            const QColor& colour = role == Qt::ForegroundRole ? c.text : c.background;
            // An invalid colour leaves the role to the view's default.
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        default:
            return QVariant();
    }
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString(columns_[section].title).replace(u'|', u'\n');
    return QVariant();
}

}  // namespace kelvane
