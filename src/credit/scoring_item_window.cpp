/*
 * Shows the scoring-item tree through a ClassTreePanel beside a read-only grid of the current
 * item's options, and moves whole models in and out of files. The panel's edit action opens
 * EditAXYClassBase. The panel's currentChanged signal and the tree's itemChanged signal both
 * refresh the grid through showOptions. Export reads every item and writes a JSON model file.
 * Import asks for confirmation, reads and checks a file, replaces the whole item table, then
 * rereads the tree and selects its first item. FormShow must run before exec so that the tree
 * holds data.
 */
#include "credit/scoring_item_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "credit/scoring_item_editor.h"
#include "credit/scoring_model.h"
#include "frame/data_module.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "parties/class_tree_panel.h"

namespace kelvane {

namespace {

// One read-failure text is shared by the panel's three read messages and by exportModel.
const QString kReadFailed = QStringLiteral("读取数据出现错误。");
const QString kModelFilter = QStringLiteral("信用评分模型(*.PJMod)");

}  // namespace

TfrmXYClassBase::TfrmXYClassBase(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmXYClassBase"));
    setWindowTitle(QStringLiteral("信用等级评分标准表"));
    applyProgramFont(this);

    // Items keep the order of their codes, the order the evaluation lists them in.
    ClassTreePanel::Rules rules{ClassTable::XYClassBase};
    rules.byName = false;
    items_ = new ClassTreePanel(
        rules,
        {QStringLiteral("评分项目"), QStringLiteral("输入部门主分类名称"),
         QStringLiteral("输入下级部门分类名称"), QString(), QStringLiteral("最多支持5级分类！"),
         kReadFailed, kReadFailed, kReadFailed},
        this);
    items_->setButtonCaptions({QStringLiteral("添加根分组"), QStringLiteral("添加子分组"),
                               QStringLiteral("修改标准"), QStringLiteral("删除")});
    // Yields the edited item's new name, or nullopt when the item could not be read or the editor
    // was cancelled.
    items_->setEditAction([this](const QString& code) { return EditAXYClassBase(this, code); });
    items_->tree()->setObjectName(QStringLiteral("tvClass"));
    // The custom policy makes the tree emit customContextMenuRequested, and the menu pops up at
    // the click point mapped to screen coordinates.
    items_->tree()->setContextMenuPolicy(Qt::CustomContextMenu);

    DBGridOption = readOnlyGrid(
        this, QStringLiteral("DBGridOption"),
        {QStringLiteral("指标"), QStringLiteral("最低计分"), QStringLiteral("最高计分")});
    DBGridOption->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* optionGroup = new QGroupBox(QStringLiteral("评分标准"), this);
    (new QVBoxLayout(optionGroup))->addWidget(DBGridOption);

    auto* panes = new QHBoxLayout;
    panes->addWidget(items_, 3);
    panes->addWidget(optionGroup, 2);

    auto* exportButton =
        namedButton(this, QStringLiteral("cmdExport"), QStringLiteral("导出评分标准"));
    auto* importButton =
        namedButton(this, QStringLiteral("cmdImport"), QStringLiteral("导入评分标准"));
    auto* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttonRow({exportButton, importButton, close}));
    resize(760, 520);
    keepWithinScreen(this);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(QStringLiteral("导出评分标准"), this, &TfrmXYClassBase::exportModel);
    menu->addAction(QStringLiteral("导入评分标准"), this, &TfrmXYClassBase::importModel);
    connect(items_->tree(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(items_->tree()->mapToGlobal(at)); });
    connect(exportButton, &QPushButton::clicked, this, &TfrmXYClassBase::exportModel);
    connect(importButton, &QPushButton::clicked, this, &TfrmXYClassBase::importModel);
    // Close accepts the dialog, so OpenXYClassBase returns true when the window is left through
    // this button.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(items_, &ClassTreePanel::currentChanged, this, &TfrmXYClassBase::showOptions);
    // A selected item opens to show its sub-items.
    connect(items_->tree(), &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* current) {
        if (current)
            current->setExpanded(true);
    });
    // Refreshes the options again whenever a tree item's data changes, not only when the selection
    // moves.
    connect(items_->tree(), &QTreeWidget::itemChanged, this, &TfrmXYClassBase::showOptions);
}

bool TfrmXYClassBase::FormShow() {
    if (!items_->readTree())
        return false;
    if (items_->tree()->topLevelItemCount() == 0) {
        prompts().message(this,
                          QStringLiteral("你尚未建立任何评分标准，系统有默认评分模板可导入！"));
        // If the import is refused or fails, the tree stays empty and FormShow still returns true
        // with an empty option grid.
        importModel();
    }
    QTreeWidget* tree = items_->tree();
    // Selects the first top-level item when the panel leaves none selected, so the grid starts
    // with an item's options.
    if (!tree->currentItem() && tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    showOptions();
    return true;
}

void TfrmXYClassBase::showOptions() {
    const QString code = items_->currentCode();
    const std::optional<ScoringItem> item =
        code.isEmpty() ? std::nullopt : loadScoringItem(DM().db(), code);
    QList<ScoreOption> options = item ? parseScoreOptions(item->Detail) : QList<ScoreOption>();
    // Unlike the editor, which keeps an empty row for input, this view lists only filled options.
    options.removeIf([](const ScoreOption& o) { return o.isBlank(); });
    DBGridOption->setRowCount(int(options.size()));
    for (int r = 0; r < options.size(); ++r) {
        const QStringList cells{options.at(r).name, options.at(r).low, options.at(r).high};
        for (int c = 0; c < cells.size(); ++c)
            DBGridOption->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TfrmXYClassBase::exportModel() {
    QList<ScoringItem> items;
    // All items are read before the file dialog opens, so a read error appears without asking for
    // a path.
    if (!readScoringItems(DM().db(), items)) {
        prompts().message(this, kReadFailed, PromptService::Icon::Error);
        return;
    }
    const QString path =
        prompts().saveFile(this, QStringLiteral("存储信用评分模型文件"), kModelFilter,
                           QStringLiteral("PJMod"), ProgramPath(QStringLiteral("DB")));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!writeModelFile(path, items, &error))
        prompts().message(this, QStringLiteral("存储数据发生错误！\n") + error,
                          PromptService::Icon::Error);
}

void TfrmXYClassBase::importModel() {
    if (!prompts().question(
            this,
            QStringLiteral("导入新的信用评分模型，原有的评估数据也将全部清除！\n"
                           "且：原来已经给顾客评估过的记录，将自动按顺序编号对应到新的模型。\n"
                           "本功能只用于期初的信用模型导入，后期建议只修改模型数据，不重新导入！\n"
                           "是否继续？"),
            PromptService::Icon::Warning))
        return;
    const QString path =
        prompts().openFile(this, QStringLiteral("选择信用评分模型文件"), kModelFilter,
                           QStringLiteral("PJMod"), ProgramPath(QStringLiteral("DB")));
    if (path.isEmpty())
        return;
    // The whole file is checked before the database is touched, so a bad file leaves the current
    // model in place.
    const std::optional<QList<ScoringItem>> model = readModelFile(path);
    if (!model) {
        prompts().message(this, QStringLiteral("导入模型数据失败，可能该数据文件已经损坏！"),
                          PromptService::Icon::Error);
        return;
    }
    // Deleting the old items and inserting the file's items happen in one atomically() call.
    if (!replaceScoringModel(DM().db(), *model)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // Reread because every item was replaced, so the previous selection no longer applies.
    items_->readTree();
    QTreeWidget* tree = items_->tree();
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    showOptions();
}

bool OpenXYClassBase(QWidget* parent) {
    TfrmXYClassBase window(parent);
    if (!window.FormShow())
        return false;
    // Accepted only through Close, since that is the only connection to accept here.
    return window.exec() == QDialog::Accepted;
}

}  // namespace kelvane
