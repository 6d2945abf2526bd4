#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include "frame/database.h"
#include "frame/spreadsheet_writer.h"

namespace kelvane {

// One column of a list read from the database.
struct ListColumn {
    QString field;
    QString title;
    QStringList codes;     // when set, an integer field shows the text of its code
    QString numberFormat;  // when set, a number shown with formatNumber
    QList<QIcon> icons;    // when set, an integer field shows the icon of its code
};

// Rows of a query shown by columns; sorting works on the loaded rows.
class QueryTableModel : public QAbstractTableModel {
  public:
    QueryTableModel(QList<ListColumn> columns, QObject* parent = nullptr);

    void setRows(const QueryResult& result);
    QVariant field(int row, const QString& name) const;
    qint64 id(int row) const { return field(row, QStringLiteral("ID")).toLongLong(); }
    // Row of the record with this ID, -1 when not loaded.
    int rowOfId(qint64 id) const;
    // The rows as a spreadsheet export writes them: shown texts, and the code
    // itself for a column that shows icons.
    GridTable exportTable() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    QList<ListColumn> columns_;
    QueryResult result_;
};

}  // namespace kelvane
