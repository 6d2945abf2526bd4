#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QVector>

#include <functional>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

// Colours of one row; invalid colours keep the defaults.
struct RowColours {
    QColor text;
    QColor background;
};

// The rows behind a list grid: sorting and the title filter work on the loaded
// rows, never with a new query.
class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using ColourRule = std::function<RowColours(const ListGridModel&, int sourceRow)>;

    explicit ListGridModel(QVector<GridColumn> columns, QObject* parent = nullptr);

    const QVector<GridColumn>& columns() const { return columns_; }
    void setRows(GridRows rows);
    void clearRows() { setRows({}); }
    int sourceRowCount() const { return int(rows_.rows.size()); }

    // Value of a field (shown or hidden) in a row of the loaded rows.
    QVariant value(int sourceRow, const QString& field) const;
    // Every field of a loaded row, by name.
    QVariantMap record(int sourceRow) const;
    // The loaded row shown at a grid row, or -1.
    int sourceRowAt(int gridRow) const;
    int gridRowOf(int sourceRow) const;
    void setValue(int sourceRow, const QString& field, const QVariant& value);
    void removeSourceRow(int sourceRow);

    void setMoneyFormat(const QString& format);
    const QString& moneyFormat() const { return moneyFormat_; }
    void setColourRule(ColourRule rule) { colourRule_ = std::move(rule); }

    // Sorts by a column's values; ascending or descending.
    void sortByColumn(int column, bool ascending);
    // Title filter: column -> display text that rows must show; empty = none.
    void setFilter(int column, const QString& text);
    void clearFilters();
    const QHash<int, QString>& filters() const { return filters_; }
    // Distinct display texts of a column over the loaded rows, sorted.
    QStringList distinctTexts(int column) const;

    QString text(int gridRow, int column) const;
    double columnSum(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  Q_SIGNALS:
    void footerChanged();

  private:
    void rebuildOrder();
    bool passesFilters(int sourceRow) const;
    int fieldIndex(const QString& field) const;

    QVector<GridColumn> columns_;
    GridRows rows_;
    QVector<int> columnField_;  // column -> index into rows_.fields, -1 when missing
    QHash<QString, int> fieldIndexCache_;
    QVector<int> order_;      // grid row -> source row
    QVector<int> sortedAll_;  // every source row in the sort order
    QHash<int, QString> filters_;
    QString moneyFormat_ = QStringLiteral("#,##0.00");
    ColourRule colourRule_;
};

}  // namespace kelvane
