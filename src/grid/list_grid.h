#pragma once

#include <QHeaderView>
#include <QTableView>
#include <QVector>
#include <QWidget>

#include "frame/spreadsheet_writer.h"
#include "grid/grid_printer.h"
#include "grid/list_grid_model.h"

class QComboBox;

namespace kelvane {

// Column titles with a filter row under them: each column's filter offers the
// texts its column shows in the loaded rows.
class FilterHeader : public QHeaderView {
    Q_OBJECT
  public:
    FilterHeader(ListGridModel* model, QWidget* parent);
    QSize sizeHint() const override;
    void clearFilterEditors();
    // Width a column needs to show its whole title in the header's font.
    int titleWidth(int section) const { return sectionSizeFromContents(section).width(); }

  protected:
    void updateGeometries() override;

  private:
    void placeEditors();

    ListGridModel* model_;
    QVector<QComboBox*> editors_;
};

// The footer line: sums, counts and texts under their columns.
class GridFooter : public QWidget {
    Q_OBJECT
  public:
    GridFooter(QTableView* view, ListGridModel* model, QWidget* parent);
    QString cellText(int column) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTableView* view_;
    ListGridModel* model_;
};

// The one list widget of the main window's fifteen lists: read-only rows,
// whole-row selection, title sort with the shared direction flag, title
// filters, a footer line, saved column widths, money format, font size,
// spreadsheet export and print preview.
class ListGrid : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        int number = 0;        // n of DBGridEh<n>; names the widths file
        bool sortable = true;  // title clicks sort
        bool clearFilterOnQuery = true;
        bool rescalesWithFont = true;  // widths follow the font size switch
        QString title;                 // heading of exports and prints
    };

    ListGrid(QVector<GridColumn> columns, Options options, QWidget* parent = nullptr);

    ListGridModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    GridFooter* footer() const { return footer_; }

    // New rows from a query; clears the title filter where this grid does so.
    void setRows(GridRows rows);
    // The loaded row under the cursor, or -1.
    int currentSourceRow() const;
    QVariant currentValue(const QString& field) const;
    // Moves the cursor to the row whose field has the value; false when none.
    bool locate(const QString& field, const QVariant& value);

    // Title click: flips the shared flag and sorts by that column.
    void sortByTitle(int column);
    // "down" mark for ascending, "up" for descending, per column; marks stay.
    Qt::SortOrder markOf(int column) const { return marks_.value(column, Qt::AscendingOrder); }
    bool hasMark(int column) const { return marks_.contains(column); }

    QString widthsFile() const;
    void saveWidths() const;
    void restoreWidths();
    int columnWidth(const QString& field) const;
    void setColumnWidth(const QString& field, int width);

    // Font size of the program changed (9 or 11): rescale once per change.
    void applyFontSize(int fontSize);
    int widthsFontSize() const { return widthsFontSize_; }

    // Visible column titles and the displayed texts of every row, in grid order.
    QStringList exportTitles() const;
    QList<QStringList> exportRows() const;
    GridTable exportTable() const;
    // Whether a query has filled the grid yet ("发送Excel" needs one).
    bool hasQueried() const { return queried_; }
    // "发送Excel": every row to a new spreadsheet file, opened with its program.
    void exportToSpreadsheet();
    void printPreview();
    // The list as it prints: visible columns at their widths, the footer line.
    PrintedList printedList() const;

  Q_SIGNALS:
    void rowActivated();

  private:
    // Widens the columns whose titles would be cut: the default widths, and every
    // width when the font size changes.
    void fitTitles();
    int columnOf(const QString& field) const;

    ListGridModel* model_;
    QTableView* view_;
    FilterHeader* header_;
    GridFooter* footer_;
    Options options_;
    QHash<int, Qt::SortOrder> marks_;
    int widthsFontSize_ = 9;
    bool queried_ = false;
};

}  // namespace kelvane
