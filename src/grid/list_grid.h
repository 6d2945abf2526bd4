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
    // Without a filter row it is a plain title row.
    FilterHeader(ListGridModel* model, bool filterRow, QWidget* parent);
    QSize sizeHint() const override;
    void clearFilterEditors();
    // Width a column needs to show its whole title in the header's font.
    int titleWidth(int section) const { return sectionSizeFromContents(section).width(); }

  protected:
    void updateGeometries() override;

  private:
    void placeEditors();

    int filterRowHeight() const;

    ListGridModel* model_;
    QVector<QComboBox*> editors_;
};

// The footer line: sums, counts and texts under their columns.
class GridFooter : public QWidget {
    Q_OBJECT
  public:
    GridFooter(QTableView* view, ListGridModel* model, QWidget* parent);
    // The whole text of a column's footer cell.
    QString cellText(int column) const;
    // What the cell shows: the whole text, or its start and "…" when wider than the column.
    QString shownText(int column) const;
    // The whole text of the cell under a point of the footer; empty between cells.
    QString toolTipAt(const QPoint& pos) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool showsCell(int column) const;
    QRect cellRect(int column) const;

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
        int number = 0;        // n of DBGridEh<n>; names the grid and its widths file
        bool sortable = true;  // title clicks sort
        bool clearFilterOnQuery = true;
        bool rescalesWithFont = true;  // widths follow the font size switch
        QString title;                 // heading of exports and prints; else the window's caption
        bool headedExport = false;     // "发送Excel" writes the heading above the titles
        QString name;                  // the grid's name where it is not one of the numbered lists
        bool titleFilters = true;      // a filter row under the titles
        bool fitsContents = false;     // columns widen to show titles, cells and footers whole
        int preferredRows = 0;         // rows the grid asks room for; 0: no wish
        bool multiSelect = false;      // rows can be selected by dragging or with the keyboard
    };

    ListGrid(QVector<GridColumn> columns, Options options, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Room for the titles, three rows and the footer: the grid never shrinks to nothing.
    QSize minimumSizeHint() const override;

    ListGridModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    GridFooter* footer() const { return footer_; }

    // New rows from a query; clears the title filter where this grid does so.
    void setRows(GridRows rows);
    // The loaded row under the cursor, or -1.
    int currentSourceRow() const;
    QVariant currentValue(const QString& field) const;
    // The loaded rows selected, in the order the list shows them.
    QList<int> selectedSourceRows() const;
    // Moves the cursor to the row whose field has the value; false when none.
    bool locate(const QString& field, const QVariant& value);

    // Title click: flips the shared flag and sorts by that column.
    void sortByTitle(int column);
    // "down" mark for ascending, "up" for descending, per column; marks stay.
    Qt::SortOrder markOf(int column) const { return marks_.value(column, Qt::AscendingOrder); }
    bool hasMark(int column) const { return marks_.contains(column); }

    QString widthsFile() const;
    void saveWidths() const;
    // Widths from the file, taken as made for the program's font size in force.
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
    // The title, or the caption the grid's window shows now.
    QString heading() const;
    // "发送Excel": every row to a new spreadsheet file, opened with its program.
    void exportToSpreadsheet();
    void printPreview();
    // The list's context menu: "发送Excel" and "打印".
    void addListMenu();
    // The list as it prints: visible columns at their widths, the footer line.
    PrintedList printedList() const;

  Q_SIGNALS:
    void rowActivated();

  private:
    // Widens the columns whose titles would be cut: the default widths, and every
    // width when the font size changes.
    void fitTitles();
    int columnOf(const QString& field) const;
    int heightForRows(int rows) const;
    void fitColumnsToContents();

    ListGridModel* model_;
    QTableView* view_;
    FilterHeader* header_;
    GridFooter* footer_;
    Options options_;
    QHash<int, Qt::SortOrder> marks_;
    int widthsFontSize_ = 9;  // the columns' own widths are made for the small font
    bool queried_ = false;
};

}  // namespace kelvane
