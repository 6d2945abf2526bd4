/*
 * A modal dialog that walks the operator through one spreadsheet import, for the kind and lender
 * class fixed at construction. Choosing a file opens a WorkbookReader and lists its sheets.
 * Showing a sheet reads it into sheet_, previews its top rows, derives titles_ and maps fields by
 * title into mapping_, and the mapping button's menu sets the selected field's column by hand.
 * Importing runs planImport and then storeImport on those members, each behind a progress dialog,
 * lists the rejected rows and asks before storing when some are dropped. The mapping and import
 * buttons stay disabled until a sheet has been shown.
 */
#include "exchange/spreadsheet_import_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// The preview shows the top of a sheet; the import reads all of it.
constexpr int kPreviewRows = 200;

// Progress of the long steps, with a cancel button; shown only when a step
// takes a while.
class ImportProgressDialog {
  public:
    // Window-modal, and shown only when the work runs past 500 ms, so short steps never show it.
    ImportProgressDialog(QWidget* parent, const QString& label)
        : dialog_(label, QStringLiteral("取消"), 0, 100, parent) {
        dialog_.setWindowTitle(QStringLiteral("Excel数据导入工具"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
    }
    // The callback points at this object and may only be used while it lives, which is why
    // importRows keeps each dialog in a block around one call. qMax keeps the maximum at least 1,
    // because a range of 0 to 0 turns the bar into a busy indicator. Pressing cancel makes the
    // callback return false, which stops the work.
    ImportProgress callback() {
        return [this](int done, int total) {
            dialog_.setMaximum(qMax(total, 1));
            dialog_.setValue(done);
            return !dialog_.wasCanceled();
        };
    }

  private:
    QProgressDialog dialog_;
};

// Every grid cell is made read-only.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

TfrmExcelLoadIn::TfrmExcelLoadIn(ImportKind kind, const QString& lenderClass, QWidget* parent)
    : QDialog(parent), kind_(kind), lenderClass_(lenderClass) {
    setObjectName(QStringLiteral("TfrmExcelLoadIn"));
    setWindowTitle(QStringLiteral("Excel数据导入工具"));
    applyProgramFont(this);

    auto* choose =
        namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("选择来源Excel数据"));
    cmbTables = namedComboBox(this, QStringLiteral("cmbTables"), {});
    cmbTables->setEnabled(false);
    cmbTables->setMinimumContentsLength(16);
    lblSheet = namedLabel(this, QStringLiteral("lblSheet"));
    auto* top = new QHBoxLayout;
    top->addWidget(choose);
    top->addWidget(new QLabel(QStringLiteral("Excel文件所包含表名称"), this));
    top->addWidget(cmbTables);
    top->addWidget(lblSheet, 1);

    DBGridExcel = readOnlyGrid(this, QStringLiteral("DBGridExcel"), {});
    auto* preview = new QGroupBox(QStringLiteral("Excel数据预览"), this);
    (new QVBoxLayout(preview))->addWidget(DBGridExcel);

    DBGridMap = readOnlyGrid(this, QStringLiteral("DBGridMap"),
                             {QStringLiteral("指标名称"), QStringLiteral("字段名称"),
                              QStringLiteral("指标类型"), QStringLiteral("唯一性关键字段"),
                              QStringLiteral("必填字段"), QStringLiteral("对应Excel列")});
    // The unique-key and required columns are filled by showMapping but kept hidden.
    DBGridMap->setColumnHidden(3, true);
    DBGridMap->setColumnHidden(4, true);
    DBGridMap->horizontalHeader()->setStretchLastSection(true);
    cmdMap = namedButton(this, QStringLiteral("cmdMap"), QStringLiteral("对应设定"));
    cmdMap->setEnabled(false);
    auto* mapping = new QGroupBox(QStringLiteral("字段对应设置"), this);
    auto* mappingLayout = new QVBoxLayout(mapping);
    mappingLayout->addWidget(DBGridMap);
    mappingLayout->addWidget(cmdMap, 0, Qt::AlignLeft);

    DBGridError = readOnlyGrid(this, QStringLiteral("DBGridError"),
                               {QStringLiteral("行号"), QStringLiteral("不能导入的原因")});
    DBGridError->horizontalHeader()->setStretchLastSection(true);
    auto* errors = new QGroupBox(QStringLiteral("不能导入的数据行"), this);
    (new QVBoxLayout(errors))->addWidget(DBGridError);

    auto* lower = new QHBoxLayout;
    lower->addWidget(mapping, 1);
    lower->addWidget(errors, 1);

    cmdImport = namedButton(this, QStringLiteral("cmdImport"), QStringLiteral("导入数据"));
    cmdImport->setEnabled(false);
    auto* exit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("退出(&X)"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(preview, 1);
    layout->addLayout(lower, 1);
    layout->addLayout(buttonRow({cmdImport, exit}));
    resize(960, 640);
    keepWithinScreen(this);

    connect(choose, &QPushButton::clicked, this, &TfrmExcelLoadIn::chooseWorkbook);
    // activated fires only on the operator's choice, not on the setCurrentIndex in showSheet, so
    // showing a sheet does not trigger itself again.
    connect(cmbTables, &QComboBox::activated, this, [this](int index) { showSheet(index); });
    connect(cmdMap, &QPushButton::clicked, this, &TfrmExcelLoadIn::popupColumns);
    connect(cmdImport, &QPushButton::clicked, this, &TfrmExcelLoadIn::importRows);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the mapping grid with every field unmapped before any workbook is open.
    showMapping();
}

void TfrmExcelLoadIn::chooseWorkbook() {
    // Both workbook formats are read, so the advice to save .xlsx files in the
    // old format is not needed.
    const QString path =
        prompts().openFile(this, QStringLiteral("选择用来导入的数据文件"),
                           QStringLiteral("Excel 数据文件(*.xls *.xlsx)"), QStringLiteral("xls"));
    if (!path.isEmpty())
        openWorkbook(path);
}

// workbook_ is replaced only after the reader opens, so a failed choice keeps the workbook and
// sheet already shown. The mapping is cleared so the new workbook is mapped by its own titles.
bool TfrmExcelLoadIn::openWorkbook(const QString& path) {
    WorkbookReader reader;
    if (!reader.open(path)) {
        prompts().message(this,
                          QStringLiteral("确认选择的数据文件是正确的数据文件！\n") +
                              workbookProblemText(reader.problem()),
                          PromptService::Icon::Warning);
        return false;
    }
    workbook_ = reader;
    cmbTables->clear();
    cmbTables->addItems(workbook_.sheetNames());
    cmbTables->setEnabled(true);
    mapping_.clear();
    return showSheet(0);
}

bool TfrmExcelLoadIn::showSheet(int index) {
    // sheet_ is replaced before the check, so a failed read leaves no sheet and importRows then
    // does nothing.
    sheet_ = workbook_.readSheet(index);
    DBGridExcel->clear();
    DBGridError->setRowCount(0);
    if (!sheet_) {
        DBGridExcel->setRowCount(0);
        DBGridExcel->setColumnCount(0);
        cmdImport->setEnabled(false);
        prompts().message(
            this,
            QStringLiteral("读取数据表发生错误！\n") + workbookProblemText(workbook_.problem()),
            PromptService::Icon::Error);
        return false;
    }
    cmbTables->setCurrentIndex(index);
    titles_ = sheetTitles(*sheet_);
    // Row 0 is the title row, so rows counts only data rows. With 350 data rows, 200 are shown and
    // the label gives both numbers. Each preview row is headed with its sheet row number, r + 2.
    const int rows = qMax(0, int(sheet_->rows.size()) - 1);
    const int shown = qMin(rows, kPreviewRows);
    DBGridExcel->setColumnCount(int(titles_.size()));
    DBGridExcel->setHorizontalHeaderLabels(titles_);
    DBGridExcel->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const QStringList& cells = sheet_->rows.at(r + 1);
        for (int c = 0; c < cells.size(); ++c)
            DBGridExcel->setItem(r, c, cell(cells.at(c)));
        DBGridExcel->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 2)));
    }
    DBGridExcel->resizeColumnsToContents();
    for (int c = 0; c < DBGridExcel->columnCount(); ++c)
        DBGridExcel->setColumnWidth(c, qMin(DBGridExcel->columnWidth(c), 160));
    lblSheet->setText(rows > shown ? QStringLiteral("共%1行数据，预览前%2行").arg(rows).arg(shown)
                                   : QStringLiteral("共%1行数据").arg(rows));
    // Fields whose label matches a title of this sheet are remapped; the others keep the column
    // chosen before.
    mapByTitles(kind_, titles_, mapping_);
    // A column another sheet had may not be in this one.
    for (int& column : mapping_) {
        if (column >= titles_.size())
            column = -1;
    }
    showMapping();
    cmdMap->setEnabled(true);
    cmdImport->setEnabled(true);
    return true;
}

void TfrmExcelLoadIn::showMapping() {
    const QList<ImportField>& fields = importFields(kind_);
    // The selected field stays selected across refills, and the first row is selected when none
    // was.
    const int current = qMax(0, DBGridMap->currentRow());
    DBGridMap->setRowCount(int(fields.size()));
    for (int f = 0; f < fields.size(); ++f) {
        const int column = mapping_.value(f, -1);
        const bool isName = f == 0;
        DBGridMap->setItem(f, 0, cell(fields.at(f).label));
        DBGridMap->setItem(f, 1, cell(fields.at(f).column));
        DBGridMap->setItem(f, 2, cell(QStringLiteral("CHAR")));
        DBGridMap->setItem(f, 3, cell(isName ? QStringLiteral("Y") : QStringLiteral("N")));
        DBGridMap->setItem(f, 4, cell(isName ? QStringLiteral("Y") : QStringLiteral("N")));
        // Shows the mapped column's title, or nothing when the field is not imported.
        DBGridMap->setItem(f, 5, cell(column >= 0 ? titles_.value(column) : QString()));
    }
    DBGridMap->setCurrentCell(current, 0);
}

// Built from the current titles each time and blocking in exec, shown just below the button. Its
// first entry unmaps the field.
void TfrmExcelLoadIn::popupColumns() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenuColumns"));
    menu.addAction(QStringLiteral("（不导入）"), this, [this] { mapCurrentField(-1); });
    menu.addSeparator();
    for (int c = 0; c < titles_.size(); ++c)
        menu.addAction(titles_.at(c), this, [this, c] { mapCurrentField(c); });
    menu.exec(cmdMap->mapToGlobal(QPoint(0, cmdMap->height())));
}

// Applies to the field selected in the mapping grid, and does nothing when none is. A column past
// the titles is stored as -1.
void TfrmExcelLoadIn::mapCurrentField(int column) {
    const int field = DBGridMap->currentRow();
    if (field < 0 || field >= mapping_.size())
        return;
    mapping_[field] = column < titles_.size() ? column : -1;
    showMapping();
}

// The numbers are sheet row numbers, as planImport recorded them.
void TfrmExcelLoadIn::showRejected(const QList<RejectedRow>& rejected) {
    DBGridError->setRowCount(int(rejected.size()));
    for (int i = 0; i < rejected.size(); ++i) {
        DBGridError->setItem(i, 0, cell(QString::number(rejected.at(i).row)));
        DBGridError->setItem(i, 1, cell(rejected.at(i).reason));
    }
    DBGridError->resizeColumnToContents(0);
}

void TfrmExcelLoadIn::importRows() {
    if (!sheet_)
        return;
    ImportPlan plan;
    {
        ImportProgressDialog progress(this, QStringLiteral("正在检查数据……"));
        plan = planImport(DM().db(), kind_, *sheet_, mapping_, lenderClass_, progress.callback());
    }
    // A cancel during checking ends quietly, and nothing has been stored.
    if (plan.cancelled)
        return;
    if (!plan.refusal.isEmpty()) {
        prompts().message(this, plan.refusal, PromptService::Icon::Warning);
        return;
    }
    // The rejected rows are listed before the question, so the operator can read the reasons while
    // deciding.
    showRejected(plan.rejected);
    if (plan.recordCount() == 0) {
        prompts().message(this,
                          QStringLiteral("没有可以导入的数据行！共%1行不能导入，原因见列表。")
                              .arg(plan.rejected.size()),
                          PromptService::Icon::Warning);
        return;
    }
    // The question is asked only when some rows were dropped; a plan with no rejections is stored
    // at once.
    if (!plan.rejected.isEmpty() &&
        !prompts().question(this,
                            QStringLiteral("有%1行数据不能导入，原因见列表。\n"
                                           "是否导入其余的%2行？")
                                .arg(plan.rejected.size())
                                .arg(plan.recordCount()),
                            PromptService::Icon::Warning))
        return;
    ImportOutcome outcome;
    {
        ImportProgressDialog progress(this, QStringLiteral("正在导入数据……"));
        outcome = storeImport(DM().db(), plan, progress.callback());
    }
    // A cancel during storing also stores nothing and shows no message.
    if (outcome.cancelled)
        return;
    if (!outcome.stored) {
        prompts().message(this,
                          QStringLiteral("存储数据发生错误！没有导入任何数据。\n") + outcome.error,
                          PromptService::Icon::Error);
        return;
    }
    prompts().message(this, QStringLiteral("导入数据结束！\n共导入%1条记录，%2行不能导入。")
                                .arg(outcome.imported)
                                .arg(plan.rejected.size()));
    // A second import needs the data chosen again.
    cmdImport->setEnabled(false);
}

// Runs the dialog modally on the stack; it is gone when this returns.
void OpenExcelLoadIn(QWidget* parent, ImportKind kind, const QString& lenderClass) {
    TfrmExcelLoadIn window(kind, lenderClass, parent);
    window.exec();
}

}  // namespace kelvane
