/*
 * Shows the department tree of ClassTable::EmpClass beside a grid of the current department's
 * employees, either for managing them or, in pick mode, for choosing one employee or one
 * department. ClassTreePanel owns the tree, and each change of its current node or deletion of a
 * node refills the grid through listEmployees. listEmployees reads rows with readEmployees into
 * the QueryTableModel. Add, edit and delete act on the current grid row and then reread the grid,
 * keeping the affected row selected where its id is known. FormShow must succeed before exec, as
 * OpenEmployeeList and SelectAEmployee ensure, and in pick mode picked_ is filled just before
 * accept.
 */
#include "parties/employee_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/class_code.h"
#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/query_table_model.h"
#include "parties/class_picker.h"
#include "parties/class_tree_panel.h"
#include "parties/employee_editor.h"
#include "parties/employee_store.h"

namespace kelvane {

namespace {

// Grid columns in display order. The text lambda builds a plain column. Sex and ZZStu carry
// display texts in the order of their stored values 0 and 1, as Employee documents them, and
// MaxLimit carries the format 0.00.
QList<ListColumn> employeeColumns() {
    const auto text = [](const char* field, const char* title) {
        return ListColumn{QLatin1String(field), QString::fromUtf8(title), {}, {}, {}};
    };
    return {
        text("UserName", "姓名"),
        {QStringLiteral("Sex"),
         QStringLiteral("性别"),
         {QStringLiteral("男"), QStringLiteral("女")},
         {},
         {}},
        text("FuncName", "职位"),
        {QStringLiteral("MaxLimit"), QStringLiteral("费用限额"), {}, QStringLiteral("0.00"), {}},
        {QStringLiteral("ZZStu"),
         QStringLiteral("在职状态"),
         {QStringLiteral("离职"), QStringLiteral("在职")},
         {},
         {}},
        text("TelePhone", "电话"),
        text("MobilePhone", "手机"),
        text("EMail", "EMail"),
        text("Address", "联系地址"),
        text("PostCode", "邮政编码"),
        text("Desp", "备注"),
    };
}

// One shared read-failure text, returned by reference to a function-local static so that the tree
// panel messages and listEmployees all use the same string.
const QString& readError() {
    static const QString text = QStringLiteral("读取数据出现错误。");
    return text;
}

}  // namespace

TfrmEmployee::TfrmEmployee(bool pickMode, QWidget* parent) : QDialog(parent), pickMode_(pickMode) {
    setObjectName(QStringLiteral("TfrmEmployee"));
    setWindowTitle(QStringLiteral("雇员信息管理"));
    applyProgramFont(this);

    // The panel's messages cover the root, child and rename prompts, the five-level limit, and
    // three read failures that all reuse readError(). In pick mode the tree can be browsed but not
    // changed.
    ClassTreePanel::Rules rules{ClassTable::EmpClass};
    deptGroup_ = new ClassTreePanel(
        rules,
        {QStringLiteral("部门分类"), QStringLiteral("输入部门主分类名称"),
         QStringLiteral("输入下级部门分类名称"), QStringLiteral("输入新的部门分类名称"),
         QStringLiteral("最多支持5级分类！"), readError(), readError(), readError()},
        this);
    deptGroup_->setEditable(!pickMode);
    tvDept = deptGroup_->tree();
    tvDept->setObjectName(QStringLiteral("tvDept"));

    auto* listGroup = new QGroupBox(QStringLiteral("员工资料列表"), this);
    model_ = new QueryTableModel(employeeColumns(), this);
    DBGridEmployee = new QTableView(listGroup);
    DBGridEmployee->setObjectName(QStringLiteral("DBGridEmployee"));
    DBGridEmployee->setModel(model_);
    DBGridEmployee->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEmployee->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEmployee->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(listGroup))->addWidget(DBGridEmployee);

    auto* add = namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("增加(&A)"));
    auto* edit = namedButton(this, QStringLiteral("cmdEdit"), QStringLiteral("修改(&E)"));
    auto* remove = namedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("删除(&D)"));
    auto* change =
        namedButton(this, QStringLiteral("cmdChangeDept"), QStringLiteral("变更所属部门"));
    auto* select = namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("选中职员(&S)"));
    auto* selectDept =
        namedButton(this, QStringLiteral("cmdSelectDept"), QStringLiteral("选中部门"));
    auto* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&X)"));
    // A picker can still add the employee it needs, then pick it.
    for (QPushButton* b : {edit, remove, change})
        b->setVisible(!pickMode);
    for (QPushButton* b : {select, selectDept})
        b->setVisible(pickMode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {add, edit, remove, change, select, selectDept, close})
        buttons->addWidget(b);

    auto* panes = new QHBoxLayout;
    panes->addWidget(deptGroup_, 1);
    panes->addWidget(listGroup, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttons);
    resize(900, 480);

    // Any change of the current department, including after a node is deleted, rereads the grid
    // with no preferred id, so the first row is selected.
    connect(deptGroup_, &ClassTreePanel::currentChanged, this, [this] { listEmployees(); });
    connect(deptGroup_, &ClassTreePanel::classDeleted, this, [this] { listEmployees(); });
    connect(add, &QPushButton::clicked, this, &TfrmEmployee::cmdAddClick);
    connect(edit, &QPushButton::clicked, this, &TfrmEmployee::cmdEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmEmployee::cmdDeleteClick);
    connect(change, &QPushButton::clicked, this, &TfrmEmployee::cmdChangeDeptClick);
    connect(select, &QPushButton::clicked, this, &TfrmEmployee::cmdSelectClick);
    connect(selectDept, &QPushButton::clicked, this, &TfrmEmployee::cmdSelectDeptClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click means pick in pick mode and edit otherwise. On the tree it only picks the
    // department, and only in pick mode.
    connect(DBGridEmployee, &QTableView::doubleClicked, this, [this] {
        if (pickMode_)
            cmdSelectClick();
        else
            cmdEditClick();
    });
    connect(tvDept, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (pickMode_)
            cmdSelectDeptClick();
    });
}

bool TfrmEmployee::FormShow() {
    return readTree();
}

// Short-circuits: when the tree cannot be read, the grid is left untouched, and the false result
// keeps FormShow's callers from showing the window.
bool TfrmEmployee::readTree() {
    return deptGroup_->readTree() && listEmployees();
}

QString TfrmEmployee::department() const {
    return deptGroup_->currentCode();
}

// Id of the grid's current row, or -1 when no row is current, which the command handlers treat as
// nothing selected.
qint64 TfrmEmployee::currentEmployee() const {
    const QModelIndex index = DBGridEmployee->currentIndex();
    return index.isValid() ? model_->id(index.row()) : -1;
}

// With no current department the read is skipped, and the empty result clears the grid. Pick mode
// passes activeOnly, so only active employees are offered for picking.
bool TfrmEmployee::listEmployees(qint64 selectId) {
    QueryResult rows;
    if (!department().isEmpty() && !readEmployees(department(), pickMode_, rows)) {
        prompts().message(this, readError(), PromptService::Icon::Error);
        return false;
    }
    model_->setRows(rows);
    // Selects the row of selectId. When rowOfId gives a negative row, for example for the default
    // -1, the first row is selected instead, and an empty grid selects nothing.
    const int row = model_->rowOfId(selectId);
    if (model_->rowCount() > 0)
        DBGridEmployee->selectRow(std::max(row, 0));
    return true;
}

void TfrmEmployee::cmdAddClick() {
    if (department().isEmpty()) {
        prompts().message(this, QStringLiteral("请首先建立或者选择一个部门分类！"));
        return;
    }
    // OpenEmployeeEdit gets id -1 for a new employee. A returned id means the employee was stored,
    // and the grid is reread so that this employee becomes the selected row.
    if (const std::optional<qint64> added = OpenEmployeeEdit(this, -1, department()))
        listEmployees(*added);
}

void TfrmEmployee::cmdEditClick() {
    if (department().isEmpty()) {
        prompts().message(this, QStringLiteral("请首先建立或者选择一个部门分类！"));
        return;
    }
    if (currentEmployee() < 0) {
        prompts().message(this, QStringLiteral("没有可修改的记录！"));
        return;
    }
    if (const std::optional<qint64> changed =
            OpenEmployeeEdit(this, currentEmployee(), department()))
        listEmployees(*changed);
}

// Without a department or a current row it returns silently, unlike edit. The grid is reread even
// after a failed delete, so it shows what the database holds.
void TfrmEmployee::cmdDeleteClick() {
    const qint64 id = currentEmployee();
    if (department().isEmpty() || id < 0)
        return;
    if (!prompts().question(this, QStringLiteral("您确认删除选定雇员资料吗？"),
                            PromptService::Icon::Warning))
        return;
    if (!deleteEmployee(id))
        prompts().message(this, QStringLiteral("删除数据发生错误！"), PromptService::Icon::Error);
    listEmployees();
}

void TfrmEmployee::cmdChangeDeptClick() {
    const qint64 id = currentEmployee();
    if (id < 0) {
        prompts().message(this, QStringLiteral("没有选择变更部门的职员！"));
        return;
    }
    if (!prompts().question(this, QStringLiteral("您确认继续变更该职员归属部门吗？"),
                            PromptService::Icon::Warning))
        return;
    // The target comes from the class picker, and cancelling it ends the move here. Picking the
    // department the employee is already in is refused before any database change.
    const auto target = SelectAClass(this, ClassTable::EmpClass);
    if (!target)
        return;
    if (target->code == department()) {
        prompts().message(this, QStringLiteral("您选择的部门与原所属部门一致，无须变更！"));
        return;
    }
    if (!moveEmployee(id, target->code))
        prompts().message(this, QStringLiteral("更新数据失败！"), PromptService::Icon::Error);
}

// Needs both a current employee row and a current tree node. The result pairs that node's code and
// text with the row's id, as text, and its UserName, then accept() makes exec() return Accepted.
void TfrmEmployee::cmdSelectClick() {
    const QModelIndex index = DBGridEmployee->currentIndex();
    QTreeWidgetItem* node = tvDept->currentItem();
    if (!index.isValid() || !node)
        return;
    picked_ =
        PickedEmployee{classCodeOf(node), node->text(0), QString::number(model_->id(index.row())),
                       model_->field(index.row(), QStringLiteral("UserName")).toString()};
    accept();
}

void TfrmEmployee::cmdSelectDeptClick() {
    QTreeWidgetItem* node = tvDept->currentItem();
    if (!node)
        return;
    // Department-only pick: the employee fields stay empty, which is how callers of PickedEmployee
    // tell the two kinds of pick apart.
    picked_ = PickedEmployee{classCodeOf(node), node->text(0), QString(), QString()};
    accept();
}

// Manage mode. The modal window is shown only when the tree and the first list have loaded.
void OpenEmployeeList(QWidget* parent) {
    TfrmEmployee window(false, parent);
    if (window.FormShow())
        window.exec();
}

// Returns nullopt when loading fails or the window closes without a pick. Otherwise it returns
// picked_, which both select handlers set before calling accept.
std::optional<PickedEmployee> SelectAEmployee(QWidget* parent) {
    TfrmEmployee window(true, parent);
    if (!window.FormShow() || window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.picked();
}

}  // namespace kelvane
