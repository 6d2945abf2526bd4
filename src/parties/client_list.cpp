/*
 * Shows borrowers in a filterable grid and serves both as the borrower management window and as a
 * picker for other windows. The Mode chosen at construction decides which buttons appear and what
 * activating a row does. The three filter inputs and the area combo form a BorrowerFilter that
 * readBorrowerList turns into grid rows. Every action that changes data ends by re-running that
 * query, usually with the ID the grid should land on afterwards. Adding and editing go through
 * OpenClientEdit, and in the picker modes choosing a row stores a PickedClient and accepts the
 * dialog, which SelectAClient then returns.
 */
#include "parties/client_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "credit/evaluation_window.h"
#include "exchange/spreadsheet_import_window.h"
#include "frame/grid_export.h"
#include "frame/password_gate.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/list_grid.h"
#include "parties/client_editor.h"

namespace kelvane {

namespace {

// Shared by the grid's AreaClass column, as its codes list, and by the filter combo, which takes
// the same three captions in the same order and appends "全部" at index 3. Reordering this list
// therefore changes both at once.
const QStringList& areaTexts() {
    static const QStringList texts = {QStringLiteral("本市"), QStringLiteral("国内其他地区"),
                                      QStringLiteral("境外(含港、澳、台)")};
    return texts;
}

// Field names are plain ASCII, so they are taken as Latin-1; titles are Chinese literals, so they
// are decoded from UTF-8.
GridColumn column(const char* field, const char* title, int width) {
    GridColumn c;
    c.field = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

// Widths fit what the columns hold: whole phone, identity and account numbers,
// short status marks.
QVector<GridColumn> clientColumns() {
    // The attention column shows the ZDGZStu value as a level, the same value setAttention writes.
    GridColumn attention = column("ZDGZStu", "重点关注", 60);
    attention.display = ColumnDisplay::Level;
    GridColumn name = column("Name", "借款人", 90);
    GridColumn code = column("Code", "简码", 60);
    setTotalsFooter(name, code);
    // The area column shows its stored value through the areaTexts captions rather than as raw
    // text.
    GridColumn area = column("AreaClass", "区域类别", 110);
    area.display = ColumnDisplay::Codes;
    area.codes = areaTexts();
    return {column("XYPJ", "信用评级", 60),
            attention,
            name,
            code,
            column("NameJC", "客户简称", 90),
            column("LinkName", "联系人", 70),
            column("Tel", "联系电话", 110),
            column("Mobile", "手机", 100),
            column("Address", "联系地址", 180),
            column("Company", "工作单位", 140),
            column("EMail", "电子邮件", 130),
            column("HomePage", "网址", 120),
            column("City", "所在地", 130),
            area,
            column("Bank", "开户银行", 100),
            column("BankNo", "银行帐号", 160),
            column("PostCode", "邮政编码", 70),
            column("Desp", "备注", 160)};
}

}  // namespace

// Visibility follows the mode: "选中(&S)" is hidden only in Manage, and add, edit and delete are
// hidden only in PickOnly. The title also switches on PickOnly alone, so PickAndManage keeps the
// management title.
TfrmCLientList::TfrmCLientList(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    setObjectName(QStringLiteral("TfrmCLientList"));
    setWindowTitle(mode == Mode::PickOnly ? QStringLiteral("选择受让人信息")
                                          : QStringLiteral("借款人信息管理"));
    applyProgramFont(this);

    EditName = namedEdit(this, QStringLiteral("EditName"));
    EditBank = namedEdit(this, QStringLiteral("EditBank"));
    EditBankNo = namedEdit(this, QStringLiteral("EditBankNo"));
    cmbAreaType = namedComboBox(this, QStringLiteral("cmbAreaType"),
                                areaTexts() + QStringList{QStringLiteral("全部")});
    // Index 3 is "全部", the entry after the three area captions, so the first query has no area
    // restriction.
    cmbAreaType->setCurrentIndex(3);
    auto* queryButton = namedButton(this, QStringLiteral("cmdQuery"), QStringLiteral("查询(&Q)"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("借款人名称/简码"), this));
    filters->addWidget(EditName);
    filters->addWidget(new QLabel(QStringLiteral("开户行"), this));
    filters->addWidget(EditBank);
    filters->addWidget(new QLabel(QStringLiteral("银行帐号"), this));
    filters->addWidget(EditBankNo);
    filters->addWidget(new QLabel(QStringLiteral("区域类别"), this));
    filters->addWidget(cmbAreaType);
    filters->addWidget(queryButton);

    auto* add = namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("新增(&A)"));
    auto* edit = namedButton(this, QStringLiteral("cmdEdit"), QStringLiteral("修改(&E)"));
    auto* remove = namedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("删除(&D)"));
    auto* rate = namedButton(this, QStringLiteral("cmdXYPJ"), QStringLiteral("信用评估"));
    auto* attention =
        namedButton(this, QStringLiteral("cmdAttention"), QStringLiteral("调整关注状态"));
    auto* menu = new QMenu(attention);
    menu->setObjectName(QStringLiteral("PopupMenuAttention"));
    // Each pair is a menu caption and the level handed to setAttention. A null caption marks where
    // a separator goes, and its -1 is never used; "取消关注状态" sends level 0.
    const QList<std::pair<const char*, int>> levels = {
        {"一级", 1}, {"二级", 2}, {"三级", 3}, {nullptr, -1}, {"取消关注状态", 0}};
    for (const auto& [caption, level] : levels) {
        if (!caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QStringLiteral("NAttention%1").arg(level));
        // The level is captured by value, so each action keeps its own number after the loop has
        // moved on.
        connect(action, &QAction::triggered, this, [this, value = level] { setAttention(value); });
    }
    attention->setMenu(menu);
    auto* excel = namedButton(this, QStringLiteral("cmdExcel"), QStringLiteral("输出Excel"));
    auto* import = namedButton(this, QStringLiteral("cmdImport"), QStringLiteral("从Excel导入"));
    auto* select = namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("选中(&S)"));
    auto* exit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("退出(&X)"));
    select->setVisible(mode != Mode::Manage);
    for (QPushButton* b : {add, edit, remove})
        b->setVisible(mode != Mode::PickOnly);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit, remove, rate, attention, excel, import, select, exit})
        buttons->addWidget(b);
    buttons->addStretch();

    ListGrid::Options options;
    options.name = QStringLiteral("DBGridClient");
    DBGridClient = new ListGrid(clientColumns(), options, this);
    // Several selected rows let setAttention change them all in one step.
    DBGridClient->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridClient->view()->setToolTip(QString());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(DBGridClient, 1);
    resize(900, 520);

    connect(queryButton, &QPushButton::clicked, this, [this] { query(); });
    for (QLineEdit* input : {EditName, EditBank, EditBankNo})
        connect(input, &QLineEdit::returnPressed, this, [this] { query(); });
    // activated fires only on a user's choice, so the setCurrentIndex(3) in queryUnfiltered does
    // not start a second query.
    connect(cmbAreaType, &QComboBox::activated, this, [this] { query(); });
    connect(add, &QPushButton::clicked, this, &TfrmCLientList::cmdAddClick);
    connect(edit, &QPushButton::clicked, this, &TfrmCLientList::cmdEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmCLientList::cmdDeleteClick);
    connect(excel, &QPushButton::clicked, this, &TfrmCLientList::cmdExcelClick);
    connect(rate, &QPushButton::clicked, this, &TfrmCLientList::cmdXYPJClick);
    // The list is re-read after the import window closes, whatever the import did.
    connect(import, &QPushButton::clicked, this, [this] {
        OpenExcelLoadIn(this, ImportKind::Borrowers);
        query();
    });
    connect(select, &QPushButton::clicked, this, &TfrmCLientList::cmdSelectClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridClient, &ListGrid::rowActivated, this, &TfrmCLientList::rowActivated);
    // A double-click or activation and Enter on the grid both end in rowActivated, so they act
    // alike.
    onEnterKey(DBGridClient->view(), [this] { rowActivated(); });
    // Enter in a filter input must not close the window through a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

bool TfrmCLientList::FormShow() {
    return query();
}

BorrowerFilter TfrmCLientList::currentFilter() const {
    return {EditName->text(), EditBank->text(), EditBankNo->text(), cmbAreaType->currentIndex()};
}

// Fills the grid from the current filters. On a read failure it shows the error and leaves the
// previous rows in place. A selectId of -1 skips locating; for example, query(42) reloads and
// moves to the row whose ID is 42 when it is present.
bool TfrmCLientList::query(qint64 selectId) {
    QueryResult rows;
    if (!readBorrowerList(currentFilter(), rows)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    DBGridClient->setRows({rows.columns, rows.rows});
    if (selectId >= 0)
        DBGridClient->locate(QStringLiteral("ID"), selectId);
    return true;
}

// The filters are cleared first so a just-saved borrower is sure to be in the result. With a name
// filter of "张", a new borrower named "李" would otherwise be missing, and locating its ID would
// find nothing.
void TfrmCLientList::queryUnfiltered(qint64 selectId) {
    EditName->clear();
    EditBank->clear();
    EditBankNo->clear();
    cmbAreaType->setCurrentIndex(3);
    query(selectId);
}

// Gives -1 when the grid has no current row, the value every caller here tests for.
qint64 TfrmCLientList::currentId() const {
    const QVariant id = DBGridClient->currentValue(QStringLiteral("ID"));
    return id.isValid() ? id.toLongLong() : -1;
}

int TfrmCLientList::rowCount() const {
    return DBGridClient->model()->rowCount();
}

void TfrmCLientList::cmdXYPJClick() {
    const qint64 id = currentId();
    if (id < 0)
        return;
    // The grid is reloaded only when the evaluation window reports a change, staying on the same
    // borrower.
    if (OpenXYPG(this, id))
        query(id);
}

// A borrower added here is the current row afterwards, so a picker can take it at once.
void TfrmCLientList::cmdAddClick() {
    if (const std::optional<qint64> saved = OpenClientEdit(this, -1))
        queryUnfiltered(*saved);
}

void TfrmCLientList::cmdEditClick() {
    // Both an empty grid and a grid with no current row count as nothing to edit.
    if (rowCount() == 0 || currentId() < 0) {
        prompts().message(this, QStringLiteral("没有资料可查看/修改！"));
        return;
    }
    if (const std::optional<qint64> saved = OpenClientEdit(this, currentId()))
        queryUnfiltered(*saved);
}

void TfrmCLientList::cmdDeleteClick() {
    const qint64 id = currentId();
    if (rowCount() == 0 || id < 0) {
        prompts().message(this, QStringLiteral("没有可删除的信息！"));
        return;
    }
    // Use by a loan is checked before the confirmation question. Unknown means the check itself
    // failed, and it blocks the delete just as a loan does.
    switch (borrowerUse(id)) {
        case BorrowerUse::UsedByLoan:
            prompts().message(this,
                              QStringLiteral("选定借款人资料已经在合同信息中使用，不能删除！"),
                              PromptService::Icon::Warning);
            return;
        case BorrowerUse::Unknown:
            prompts().message(this, QStringLiteral("删除借款人资料发生错误!"),
                              PromptService::Icon::Error);
            return;
        case BorrowerUse::Free:
            break;
    }
    const QString name = DBGridClient->currentValue(QStringLiteral("Name")).toString();
    if (!prompts().question(this,
                            QStringLiteral("您确认删除选定信息[") + name + QStringLiteral("]吗？"),
                            PromptService::Icon::Warning))
        return;
    // The delete can still fail after the check passes, so its failure gets its own message.
    if (!deleteBorrowerRow(id)) {
        prompts().message(this, QStringLiteral("可能该信息已经被使用，不能删除！"),
                          PromptService::Icon::Error);
        return;
    }
    query();
}

// With more than one selected row every selected borrower changes; otherwise only the current one
// does. For example, three selected rows give three IDs, while one selected row gives the current
// ID. Without a current row nothing happens, even when rows are selected.
void TfrmCLientList::setAttention(int level) {
    const qint64 current = currentId();
    if (current < 0)
        return;
    QList<qint64> ids;
    const QModelIndexList selected = DBGridClient->view()->selectionModel()->selectedRows();
    if (selected.size() > 1)
        for (const QModelIndex& index : selected)
            ids.append(
                DBGridClient->model()
                    ->value(DBGridClient->model()->sourceRowAt(index.row()), QStringLiteral("ID"))
                    .toLongLong());
    else
        ids.append(current);
    if (!setAttentionLevel(ids, level)) {
        prompts().message(this, QStringLiteral("存储数据过程中出现错误！"),
                          PromptService::Icon::Error);
        return;
    }
    // Reloading with the current ID keeps the cursor on the row the operator was on.
    query(current);
}

void TfrmCLientList::cmdExcelClick() {
    // Export runs only after the borrower-export password gate is passed.
    if (passPasswordGate(this, PasswordGate::BorrowerExport))
        ExportGridToFile(this, DBGridClient->exportTable());
}

void TfrmCLientList::cmdSelectClick() {
    // Manage never picks, so Enter or activation cannot end the window with a selection there.
    if (mode_ == Mode::Manage || rowCount() == 0 || currentId() < 0)
        return;
    // picked_ is set before accept(), so SelectAClient can read it once exec() returns.
    picked_ =
        PickedClient{currentId(), DBGridClient->currentValue(QStringLiteral("Name")).toString()};
    accept();
}

void TfrmCLientList::rowActivated() {
    // Activation edits in Manage and picks in both picker modes, including PickAndManage, which
    // can also edit through its button.
    if (mode_ == Mode::Manage)
        cmdEditClick();
    else
        cmdSelectClick();
}

void OpenClientList(QWidget* parent) {
    TfrmCLientList list(TfrmCLientList::Mode::Manage, parent);
    // The window opens only when the first query worked; a failed read shows its message and goes
    // no further.
    if (list.FormShow())
        list.exec();
}

std::optional<PickedClient> SelectAClient(QWidget* parent, bool pickOnly) {
    TfrmCLientList list(
        pickOnly ? TfrmCLientList::Mode::PickOnly : TfrmCLientList::Mode::PickAndManage, parent);
    // This window's only accept() is in cmdSelectClick, so an accepted dialog always has picked_
    // set. Closing it any other way, or a failed first read, gives nothing.
    if (!list.FormShow() || list.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.picked();
}

}  // namespace kelvane
