/*
 * Builds the list widget from three parts: a read-only QTableView over a ListGridModel, a
 * FilterHeader, and a GridFooter painted under the view. The header's optional row of combo boxes
 * sets the model's per-column filters. The footer reads counts and sums from the model and
 * repaints whenever footerChanged fires, a section is resized or the view scrolls sideways, so its
 * cells stay under their columns. ListGrid feeds query rows into the model, sorts on title clicks
 * through a direction flag shared in the process state, and saves, restores and rescales column
 * widths between font sizes. Export, print and the context menu all work from the visible columns
 * in grid order.
 */
#include "grid/list_grid.h"

#include <algorithm>

#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "frame/grid_export.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "grid/grid_layout_file.h"

namespace kelvane {

namespace {

// Height of the filter strip: sizeHint adds it to the header, and placeEditors puts each combo box
// in it along the header's bottom.
constexpr int kFilterRowHeight = 24;

// Rows as tall as the font needs, never lower than the small font's rows.
int rowHeightFor(const QFontMetrics& metrics) {
    // Example: a font 14 pixels high gives 20, so rows stay at 22; a font 18 high gives 24.
    return std::max(22, metrics.height() + 6);
}

// A filter editor fills its list with the column's texts only when opened, so
// loading a hundred thousand rows costs nothing here.
class FilterCombo : public QComboBox {
  public:
    FilterCombo(ListGridModel* model, int column, QWidget* parent)
        : QComboBox(parent), model_(model), column_(column) {
        // Item 0 is the empty text, which setFilter takes as removing the column's filter, so
        // choosing it shows every row again.
        addItem(QString());
        connect(this, &QComboBox::activated, this,
                [this](int i) { model_->setFilter(column_, itemText(i)); });
    }
    void showPopup() override {
        const QString current = currentText();
        // Signals are blocked while the list is cleared and refilled, so the rebuild reaches no
        // listener; only a user's choice fires activated.
        blockSignals(true);
        clear();
        addItem(QString());
        addItems(model_->distinctTexts(column_));
        // A previous choice no longer among the texts falls back to index 0, the empty item.
        setCurrentIndex(std::max(0, findText(current)));
        blockSignals(false);
        QComboBox::showPopup();
    }

  private:
    ListGridModel* model_;
    int column_;
};

}  // namespace

FilterHeader::FilterHeader(ListGridModel* model, bool filterRow, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(model) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // The filterRow test sits in the loop condition, so without a filter row editors_ stays empty
    // and filterRowHeight returns 0.
    for (int c = 0; filterRow && c < model->columnCount(); ++c) {
        auto* combo = new FilterCombo(model, c, this);
        combo->setObjectName(QStringLiteral("filter_") + model->columns()[c].field);
        editors_.push_back(combo);
    }
    // Moving or resizing a section shifts where the editors belong, so they are placed again each
    // time.
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
}

QSize FilterHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + filterRowHeight());
    return s;
}

void FilterHeader::updateGeometries() {
    // The bottom viewport margin reserves the filter strip so titles draw above the editors.
    setViewportMargins(0, 0, 0, filterRowHeight());
    QHeaderView::updateGeometries();
    placeEditors();
}

int FilterHeader::filterRowHeight() const {
    return editors_.isEmpty() ? 0 : kFilterRowHeight;
}

void FilterHeader::placeEditors() {
    const int top = height() - kFilterRowHeight;
    for (int c = 0; c < editors_.size(); ++c) {
        QComboBox* e = editors_[c];
        // A hidden column hides its editor instead of leaving it at an old position.
        if (isSectionHidden(c)) {
            e->hide();
            continue;
        }
        // editors_ is indexed by logical column, and sectionViewportPosition follows both
        // scrolling and moved sections.
        e->setGeometry(sectionViewportPosition(c), top, sectionSize(c), kFilterRowHeight);
        e->show();
    }
}

void FilterHeader::clearFilterEditors() {
    // Setting the index does not emit activated, so the model's filters must be cleared on their
    // own; setRows does both.
    for (QComboBox* e : editors_)
        e->setCurrentIndex(0);
}

GridFooter::GridFooter(QTableView* view, ListGridModel* model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model) {
    setObjectName(QStringLiteral("footer"));
    setFixedHeight(fontMetrics().height() + 8);
    // Repaints on new sums or counts, on resized columns and on sideways scrolling, since cells
    // follow section positions.
    connect(model, &ListGridModel::footerChanged, this, qOverload<>(&QWidget::update));
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

QString GridFooter::cellText(int column) const {
    const GridColumn& c = model_->columns()[column];
    // Only Sum columns pay for columnSum, a pass over the shown rows; other kinds pass 0.
    const double sum = c.footer == FooterKind::Sum ? model_->columnSum(column) : 0;
    return footerText(c, model_->rowCount(), sum);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().windowText().color());
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!showsCell(c))
            continue;
        // Sum cells right-align like numbers; every other footer kind is left-aligned.
        const bool number = model_->columns()[c].footer == FooterKind::Sum;
        p.drawText(cellRect(c), Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                   shownText(c));
    }
}

bool GridFooter::showsCell(int column) const {
    return !view_->horizontalHeader()->isSectionHidden(column) &&
           model_->columns()[column].footer != FooterKind::None;
}

QRect GridFooter::cellRect(int column) const {
    const QHeaderView* header = view_->horizontalHeader();
    // Example: a 100-wide section at viewport position 40 gives a cell at viewport x + 43 that is
    // 94 wide, 3 pixels in from each edge.
    return QRect(view_->viewport()->x() + header->sectionViewportPosition(column) + 3, 0,
                 header->sectionSize(column) - 6, height());
}

// A footer wider than its column is cut with "…" so that neighbours never run
// together; the whole text is the cell's tooltip.
QString GridFooter::shownText(int column) const {
    return fontMetrics().elidedText(cellText(column), Qt::ElideRight, cellRect(column).width());
}

QString GridFooter::toolTipAt(const QPoint& pos) const {
    // The rect is widened back by the 3-pixel insets, so the tooltip covers the whole width of the
    // column.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (showsCell(c) && cellRect(c).adjusted(-3, 0, 3, 0).contains(pos))
            return cellText(c);
    return QString();
}

bool GridFooter::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    // Returning true marks the tooltip event as handled, so the base class shows nothing of its
    // own.
    return true;
}

ListGrid::ListGrid(QVector<GridColumn> columns, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    // An unnamed grid takes DBGridEh with its number, e.g. number 3 gives DBGridEh3; the view's
    // name adds View.
    setObjectName(options_.name.isEmpty() ? QStringLiteral("DBGridEh%1").arg(options_.number)
                                          : options_.name);
    model_ = new ListGridModel(std::move(columns), this);
    view_ = new QTableView(this);
    view_->setObjectName(objectName() + QStringLiteral("View"));
    view_->setModel(model_);
    header_ = new FilterHeader(model_, options_.titleFilters, view_);
    view_->setHorizontalHeader(header_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(options_.multiSelect ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->setDefaultSectionSize(rowHeightFor(fontMetrics()));
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->setToolTip(QStringLiteral("鼠标双击编辑/查看合同资料"));
    // Columns start at their declared widths, which widthsFontSize_ takes as made for size 9.
    for (int c = 0; c < model_->columnCount(); ++c)
        view_->setColumnWidth(c, model_->columns()[c].width);
    // Created after setHorizontalHeader, since its constructor connects to the view's current
    // header.
    footer_ = new GridFooter(view_, model_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    if (options_.sortable)
        connect(header_, &QHeaderView::sectionClicked, this, &ListGrid::sortByTitle);
    connect(view_, &QTableView::doubleClicked, this, &ListGrid::rowActivated);
    // Comes after the declared widths are set, so a program font other than 9 rescales them from
    // widthsFontSize_.
    applyFontSize(state().fontSize);
    // Runs even when applyFontSize saw no change of point size, the case in which it skips
    // fitTitles.
    fitTitles();
}

void ListGrid::setRows(GridRows rows) {
    // Both the model and the combo boxes are cleared, so the header shows no stale choice.
    if (options_.clearFilterOnQuery) {
        model_->clearFilters();
        header_->clearFilterEditors();
    }
    model_->setRows(std::move(rows));
    queried_ = true;
    if (options_.fitsContents)
        fitColumnsToContents();
    // The first shown row becomes current, so currentSourceRow is valid right after loading.
    if (model_->rowCount() > 0)
        view_->selectRow(0);
}

void ListGrid::fitColumnsToContents() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view_->isColumnHidden(c))
            continue;
        view_->resizeColumnToContents(c);  // the title and the cells
        // The footer text plus 12 pixels, so a long sum is never cut with "…".
        const int footerWidth = fontMetrics().horizontalAdvance(footer_->cellText(c)) + 12;
        if (view_->columnWidth(c) < footerWidth)
            view_->setColumnWidth(c, footerWidth);
    }
    updateGeometry();  // the window's layout asks for the new width
}

int ListGrid::heightForRows(int rows) const {
    const int frame = 2 * view_->frameWidth();
    const int scrollBar = view_->horizontalScrollBar()->sizeHint().height();
    // Example: 10 rows at 22 pixels add 220 to the header's hint, both frame edges, a horizontal
    // scroll bar and the footer.
    return header_->sizeHint().height() + rows * view_->verticalHeader()->defaultSectionSize() +
           frame + scrollBar + footer_->height();
}

QSize ListGrid::sizeHint() const {
    if (options_.preferredRows <= 0)
        return QWidget::sizeHint();
    // The vertical header, frames and vertical scroll bar plus every visible column, so all
    // columns fit without sideways scrolling.
    int width = view_->verticalHeader()->sizeHint().width() + 2 * view_->frameWidth() +
                view_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!view_->isColumnHidden(c))
            width += view_->columnWidth(c);
    return {width, heightForRows(options_.preferredRows)};
}

QSize ListGrid::minimumSizeHint() const {
    return {QWidget::minimumSizeHint().width(), heightForRows(3)};
}

int ListGrid::currentSourceRow() const {
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? model_->sourceRowAt(i.row()) : -1;
}

QList<int> ListGrid::selectedSourceRows() const {
    QList<int> shown;
    for (const QModelIndex& i : view_->selectionModel()->selectedRows())
        shown << i.row();
    // Sorted by shown row so the result follows list order, not the order in which the rows were
    // selected.
    std::sort(shown.begin(), shown.end());
    QList<int> rows;
    for (int r : shown)
        rows << model_->sourceRowAt(r);
    return rows;
}

QVariant ListGrid::currentValue(const QString& field) const {
    return model_->value(currentSourceRow(), field);
}

bool ListGrid::locate(const QString& field, const QVariant& value) {
    // Searches in shown order, so a row hidden by a filter is never found; the first match wins.
    for (int r = 0; r < model_->rowCount(); ++r) {
        if (model_->value(model_->sourceRowAt(r), field) == value) {
            view_->selectRow(r);
            view_->scrollTo(model_->index(r, 0));
            return true;
        }
    }
    return false;
}

void ListGrid::sortByTitle(int column) {
    // The flag lives in the shared process state, so each title click on any ListGrid reverses the
    // direction of the last click, whatever the column.
    bool& ascending = state().gridSortAscending;
    ascending = !ascending;
    const Qt::SortOrder mark = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Each column keeps its last mark, which markOf still reports after another column is sorted.
    marks_.insert(column, mark);
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(column, mark);
    // The current row's ID is read before sorting and located again afterwards, so the cursor
    // stays on the same record; without an ID field nothing is located.
    const QVariant current = currentValue(QStringLiteral("ID"));
    model_->sortByColumn(column, ascending);
    if (current.isValid())
        locate(QStringLiteral("ID"), current);
}

int ListGrid::columnOf(const QString& field) const {
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int ListGrid::columnWidth(const QString& field) const {
    const int c = columnOf(field);
    // -1 for an unknown field, which setColumnWidth ignores.
    return c < 0 ? -1 : view_->columnWidth(c);
}

void ListGrid::setColumnWidth(const QString& field, int width) {
    const int c = columnOf(field);
    if (c >= 0)
        view_->setColumnWidth(c, width);
}

QString ListGrid::widthsFile() const {
    return ProgramPath(QStringLiteral("DB/DBGridEh%1.Txt").arg(options_.number));
}

void ListGrid::saveWidths() const {
    ColumnWidths widths;
    for (int c = 0; c < model_->columnCount(); ++c)
        widths.append({model_->columns()[c].field, view_->columnWidth(c)});
    writeColumnWidths(widthsFile(), widths);
}

void ListGrid::restoreWidths() {
    // The file was written in the font mode in force now (the mode lives in its
    // marker file as long as the widths live in theirs): the grid takes that mode
    // first, so the restored widths are never rescaled again.
    applyFontSize(state().fontSize);
    QStringList fields;
    for (const GridColumn& c : model_->columns())
        fields << c.field;
    // Each pair is applied by field name, and setColumnWidth skips fields the grid does not have.
    for (const auto& [field, width] : readColumnWidths(widthsFile(), fields))
        setColumnWidth(field, width);
}

void ListGrid::applyFontSize(int fontSize) {
    // Compared before the font is set, so fitTitles runs only when the point size really changes.
    const bool changed = font().pointSize() != fontSize;
    QFont f = font();
    f.setPointSize(fontSize);
    setFont(f);
    view_->verticalHeader()->setDefaultSectionSize(rowHeightFor(fontMetrics()));
    // widthsFontSize_ records the size the widths were made for, so a repeated call with the same
    // size rescales nothing; e.g. 9 to 11 rescales each column once and records 11.
    if (options_.rescalesWithFont && fontSize != widthsFontSize_) {
        for (int c = 0; c < model_->columnCount(); ++c)
            view_->setColumnWidth(c,
                                  rescaledWidth(view_->columnWidth(c), widthsFontSize_, fontSize));
        widthsFontSize_ = fontSize;
    }
    if (changed)
        fitTitles();
}

void ListGrid::fitTitles() {
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!view_->isColumnHidden(c) && view_->columnWidth(c) < header_->titleWidth(c))
            view_->setColumnWidth(c, header_->titleWidth(c));
}

QStringList ListGrid::exportTitles() const {
    QStringList titles;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!view_->isColumnHidden(c))
            titles << QString(model_->columns()[c].title).replace(u'|', u'-');
    return titles;
}

QList<QStringList> ListGrid::exportRows() const {
    QList<QStringList> rows;
    rows.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model_->columnCount(); ++c) {
            if (view_->isColumnHidden(c))
                continue;
            // Marks cannot go into a cell: a level goes out as its number.
            const GridColumn& column = model_->columns()[c];
            row << (column.display == ColumnDisplay::Level
                        ? QString::number(
                              model_->value(model_->sourceRowAt(r), column.field).toInt())
                        : model_->text(r, c));
        }
        rows << row;
    }
    return rows;
}

GridTable ListGrid::exportTable() const {
    GridTable table{exportTitles(), exportRows(), {}};
    for (int c = 0; c < model_->columnCount(); ++c) {
        const ColumnDisplay d = model_->columns()[c].display;
        if (!view_->isColumnHidden(c))
            table.numericColumns << (d == ColumnDisplay::Money || d == ColumnDisplay::Number);
    }
    return table;
}

QString ListGrid::heading() const {
    // window() is the top-level widget, so its caption is read at call time.
    return options_.title.isEmpty() ? window()->windowTitle() : options_.title;
}

void ListGrid::exportToSpreadsheet() {
    // headedExport picks the export that takes the heading; both get queried_.
    if (options_.headedExport)
        ExportGridToExcel(this, heading(), exportTable(), queried_);
    else
        ExportGridToFile(this, exportTable(), queried_);
}

void ListGrid::printPreview() {
    showGridPrintPreview(this, printedList());
}

void ListGrid::addListMenu() {
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to the grid, and this one menu serves every request.
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("发送Excel"), this, &ListGrid::exportToSpreadsheet);
    menu->addAction(QStringLiteral("打印"), this, &ListGrid::printPreview);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(view_->viewport()->mapToGlobal(p)); });
}

PrintedList ListGrid::printedList() const {
    const GridTable table = exportTable();
    // Rows and numeric flags come from exportTable; widthsFontSize_ tells the printer which font
    // size the screen widths were made for.
    PrintedList list{options_.title, {}, table.rows, {}, {}, table.numericColumns, widthsFontSize_};
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Titles, footer and widths skip the same hidden columns as exportTable, so every list in
        // PrintedList has one entry per printed column.
        if (view_->isColumnHidden(c))
            continue;
        // Two-level titles print over two lines, as on screen.
        list.titles << QString(model_->columns()[c].title).replace(u'|', u'\n');
        list.footer << footer_->cellText(c);
        list.widths << view_->columnWidth(c);
    }
    return list;
}

}  // namespace kelvane
