/*
 * Runs the lender register window: a class tree on the left, the lenders of the selected class or
 * of every class in a grid on the right, and a row of buttons acting on the current row. Each
 * change to the tree, the filter or the stored lenders goes back through showList, which
 * re-queries and refills the grid. listed_ records that a list has been read successfully at least
 * once. In pick mode the same window returns the chosen lender through picked_, and activating a
 * row picks it instead of editing it.
 */
#include "financing/lender_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "exchange/spreadsheet_import_window.h"
#include "financing/lender_editor.h"
#include "financing/lender_register.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/report_preview.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/list_grid.h"
#include "parties/class_picker.h"
#include "parties/class_tree_panel.h"

namespace kelvane {

TfrmProvider::TfrmProvider(bool pickMode, QWidget* parent) : QDialog(parent), pickMode_(pickMode) {
    setObjectName(QStringLiteral("TfrmProvider"));
    setWindowTitle(QStringLiteral("出借人档案维护"));
    applyProgramFont(this);

    // The tree panel reads, adds and deletes classes itself; the hook set below adds the check
    // that no lender is still filed under a class before it is deleted.
    ClassTreePanel::Rules rules{ClassTable::ProviderClass, ClassTreeShape::UnderLastRoot, 1, true};
    const QString failed = QStringLiteral("读取数据出现错误。");
    classes_ = new ClassTreePanel(
        rules,
        {QStringLiteral("出借人分类"), QStringLiteral("输入出借人主分类名称"),
         QStringLiteral("输入出借人二级分类名称"), QStringLiteral("输入新的出借人分类名称"),
         QStringLiteral("选择根分类再添加下级"), QStringLiteral("读取数据发生错误！"), failed,
         QStringLiteral("删除数据发生错误，可能该分类已经被使用。")},
        this);
    classes_->tree()->setObjectName(QStringLiteral("tvClass"));
    classes_->setDeleteRefusal(
        [](const QString& code) { return lenderClassDeleteRefusal(DM().db(), code); });

    auto* listGroup = new QGroupBox(QStringLiteral("出借人资料列表"), this);
    EditName = namedEdit(listGroup, QStringLiteral("EditName"));
    QPushButton* filter =
        namedButton(listGroup, QStringLiteral("cmdQueryD"), QStringLiteral("过滤"));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("出借人名称/简码"), listGroup));
    filterRow->addWidget(EditName, 1);
    filterRow->addWidget(filter);
    ListGrid::Options options;
    options.name = QStringLiteral("ProviderList");
    options.title = QStringLiteral("出借人资料列表");
    DBGridEh1 = new ListGrid(lenderColumns(), options, listGroup);
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addLayout(filterRow);
    listLayout->addWidget(DBGridEh1, 1);

    // Object name, caption and slot for each button. The order fixes both the button's place in
    // the row and the index used below.
    const struct {
        const char* name;
        const char* caption;
        void (TfrmProvider::*run)();
    } actions[] = {{"cmdAdd", "增加(&A)", &TfrmProvider::addLender},
                   {"cmdEdit", "修改(&E)", &TfrmProvider::editLender},
                   {"cmdDelete", "删除(&D)", &TfrmProvider::removeLender},
                   {"cmdSelect", "选中(&S)", &TfrmProvider::pickLender},
                   {"cmdChangeClass", "变更分类", &TfrmProvider::changeClass},
                   {"cmdPrintZJ", "证件打印", &TfrmProvider::printIdentities},
                   {"cmdImport", "Excel导入", &TfrmProvider::importLenders}};
    QList<QPushButton*> buttons;
    for (const auto& a : actions) {
        QPushButton* b = namedButton(this, QLatin1String(a.name), QString::fromUtf8(a.caption));
        connect(b, &QPushButton::clicked, this, a.run);
        buttons << b;
    }
    // Index 3 is cmdSelect in the table above, shown only when picking; reordering the table would
    // hide a different button.
    buttons[3]->setVisible(pickMode);
    QPushButton* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&X)"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons << close;

    auto* panes = new QHBoxLayout;
    panes->addWidget(classes_, 1);
    panes->addWidget(listGroup, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttonRow(buttons));
    resize(1000, 560);
    keepWithinScreen(this);

    // Every way the selection, the class set or the filter can change ends in the same refresh.
    connect(classes_, &ClassTreePanel::currentChanged, this, [this] { showList(); });
    connect(classes_, &ClassTreePanel::classDeleted, this, [this] { showList(); });
    connect(filter, &QPushButton::clicked, this, [this] { showList(); });
    connect(EditName, &QLineEdit::returnPressed, this, [this] { showList(); });
    connect(DBGridEh1, &ListGrid::rowActivated, this, [this] {
        if (pickMode_)
            pickLender();
        else
            editLender();
    });
}

bool TfrmProvider::FormShow() {
    // && stops at a failed tree read, so the list is not queried in that case.
    return classes_->readTree() && showList();
}

bool TfrmProvider::showList() {
    GridRows rows;
    // With the [all] entry selected the class code passed is empty, which queryLenders reads as
    // every class.
    const bool ok =
        queryLenders(DM().db(), classes_->allSelected() ? QString() : classes_->currentCode(),
                     EditName->text().trimmed(), rows);
    // The rows are set before the check, so a failed query still replaces the old list with
    // whatever was read.
    DBGridEh1->setRows(std::move(rows));
    if (!ok) {
        prompts().message(this, QStringLiteral("读取数据出现错误。"), PromptService::Icon::Error);
        return false;
    }
    // listed_ and the Add button change only after a good read. Add is disabled while all classes
    // are shown, because a new lender needs a real class.
    listed_ = true;
    findChild<QPushButton*>(QStringLiteral("cmdAdd"))->setEnabled(!classes_->allSelected());
    return true;
}

qint64 TfrmProvider::currentLender() const {
    // -1 means there is no current row, the value every caller tests for.
    return DBGridEh1->currentSourceRow() < 0
               ? -1
               : DBGridEh1->currentValue(QStringLiteral("ID")).toLongLong();
}

void TfrmProvider::addLender() {
    // Refused until a list has been read, then when no class is selected, then when [all] is
    // selected, because the new lender takes the selected class.
    if (!listed_) {
        prompts().message(this, QStringLiteral("请先选择一个分类！"));
        return;
    }
    if (!classes_->hasSelection()) {
        prompts().message(this, QStringLiteral("请首先建立或者选择一个拆借人分类！"));
        return;
    }
    if (classes_->allSelected()) {
        prompts().message(this, QStringLiteral("请选择一个分类！"));
        return;
    }
    // After a save the list is re-read and the cursor moved to the new lender's ID; a cancelled
    // dialog changes nothing.
    if (const std::optional<qint64> added = EditAProvider(this, classes_->currentCode(), -1))
        if (showList())
            DBGridEh1->locate(QStringLiteral("ID"), *added);
}

void TfrmProvider::importLenders() {
    if (!classes_->hasSelection()) {
        prompts().message(this, QStringLiteral("请首先建立或者选择一个出借人分类！"));
        return;
    }
    if (classes_->allSelected()) {
        prompts().message(this, QStringLiteral("请选择一个分类，注意[全部]不是实际分类！"));
        return;
    }
    OpenExcelLoadIn(this, ImportKind::Lenders, classes_->currentCode());
    // The new lenders show at once, rather than after the next click on the class.
    showList();
}

void TfrmProvider::editLender() {
    if (!classes_->hasSelection()) {
        prompts().message(this, QStringLiteral("请首先建立或者选择一个出借人分类！"));
        return;
    }
    const qint64 id = currentLender();
    if (id < 0) {
        prompts().message(this, QStringLiteral("没有可修改的记录！"));
        return;
    }
    // Passes the lender's own class from its row, not the tree's, so editing also works under
    // [all].
    const QString code = DBGridEh1->currentValue(QStringLiteral("TypeCode")).toString();
    if (EditAProvider(this, code, id) && showList())
        DBGridEh1->locate(QStringLiteral("ID"), id);
}

void TfrmProvider::removeLender() {
    const qint64 id = currentLender();
    // With no class selected or no current row it returns without a message.
    if (!classes_->hasSelection() || id < 0)
        return;
    const QString refusal = lenderDeleteRefusal(DM().db(), id);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    if (!prompts().question(this, QStringLiteral("您确认删除选定融资人资料吗？"),
                            PromptService::Icon::Warning))
        return;
    if (!deleteLender(DM().db(), id)) {
        prompts().message(this, kLenderDeleteFailed, PromptService::Icon::Error);
        return;
    }
    // Drops the deleted row from the model instead of re-querying, so the filtered list and the
    // other rows stay as they are.
    DBGridEh1->model()->removeSourceRow(DBGridEh1->currentSourceRow());
}

void TfrmProvider::printIdentities() {
    const ListGridModel* m = DBGridEh1->model();
    QList<QVariantMap> lenders;
    // Walks the rows in view order and maps each one to its source row, so the print follows the
    // grid's current order.
    for (int r = 0; r < m->rowCount(); ++r)
        lenders << m->record(m->sourceRowAt(r));
    QString error;
    const auto layout = printedFormLayout(kLenderIdentityForm, state().params, &error);
    // The report is built only when the layout was found; either failure leaves its reason in
    // error, which is then shown.
    const auto report = layout ? lenderIdentityReport(DM().db(), lenders, &error) : std::nullopt;
    if (!report) {
        prompts().message(this, error, PromptService::Icon::Warning);
        return;
    }
    previewReport(this, *layout, *report);
}

void TfrmProvider::changeClass() {
    const qint64 id = currentLender();
    if (id < 0)
        return;
    const auto target = SelectAClass(this, ClassTable::ProviderClass);
    if (!target)
        return;
    if (!moveLender(DM().db(), id, target->code)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // Re-reading drops the lender from the list when it was moved out of the class shown.
    showList();
}

void TfrmProvider::pickLender() {
    if (currentLender() < 0)
        return;
    // Stores the ID and name for picked(), read while the row is still current, then closes with
    // Accepted.
    picked_ = PickedLender{currentLender(),
                           DBGridEh1->currentValue(QStringLiteral("ClientName")).toString()};
    accept();
}

bool ShowProviderList(QWidget* parent) {
    TfrmProvider window(false, parent);
    if (!window.FormShow())
        return false;
    window.exec();
    return true;
}

std::optional<PickedLender> SelectAProvider(QWidget* parent) {
    TfrmProvider window(true, parent);
    // Nothing when the window could not be read or was closed without picking.
    if (!window.FormShow() || window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.picked();
}

}  // namespace kelvane
