#include "parties/client_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "frame/grid_export.h"
#include "frame/password_gate.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/query_table_model.h"
#include "parties/client_editor.h"

namespace kelvane {

namespace {

const QStringList& areaTexts() {
    static const QStringList texts = {QStringLiteral("本市"), QStringLiteral("国内其他地区"),
                                      QStringLiteral("境外(含港、澳、台)")};
    return texts;
}

// Attention levels 0..3: none, then ever paler marks.
QList<QIcon> attentionIcons() {
    QList<QIcon> icons;
    for (const QColor color : {QColor(Qt::transparent), QColor(220, 30, 30), QColor(240, 140, 20),
                               QColor(230, 200, 40)}) {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(1, 1, 10, 10);
        painter.end();
        icons.append(QIcon(pixmap));
    }
    return icons;
}

QList<ListColumn> clientColumns() {
    const auto text = [](const char* field, const char* title) {
        return ListColumn{QLatin1String(field), QString::fromUtf8(title), {}, {}, {}};
    };
    return {
        text("XYPJ", "信用评级"),
        {QStringLiteral("ZDGZStu"), QStringLiteral("重点关注"), {}, {}, attentionIcons()},
        text("Name", "借款人"),
        text("Code", "简码"),
        text("NameJC", "客户简称"),
        text("LinkName", "联系人"),
        text("Tel", "联系电话"),
        text("Mobile", "手机"),
        text("Address", "联系地址"),
        text("Company", "工作单位"),
        text("EMail", "电子邮件"),
        text("HomePage", "网址"),
        text("City", "所在地"),
        {QStringLiteral("AreaClass"), QStringLiteral("区域类别"), areaTexts(), {}, {}},
        text("Bank", "开户银行"),
        text("BankNo", "银行帐号"),
        text("PostCode", "邮政编码"),
        text("Desp", "备注"),
    };
}

}  // namespace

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
    // Credit evaluation and the spreadsheet import arrive with their own windows.
    auto* rate = namedButton(this, QStringLiteral("cmdXYPJ"), QStringLiteral("信用评估"));
    rate->setEnabled(false);
    auto* attention =
        namedButton(this, QStringLiteral("cmdAttention"), QStringLiteral("调整关注状态"));
    auto* menu = new QMenu(attention);
    menu->setObjectName(QStringLiteral("PopupMenuAttention"));
    const QList<std::pair<const char*, int>> levels = {
        {"一级", 1}, {"二级", 2}, {"三级", 3}, {nullptr, -1}, {"取消关注状态", 0}};
    for (const auto& [caption, level] : levels) {
        if (!caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QStringLiteral("NAttention%1").arg(level));
        connect(action, &QAction::triggered, this, [this, value = level] { setAttention(value); });
    }
    attention->setMenu(menu);
    auto* excel = namedButton(this, QStringLiteral("cmdExcel"), QStringLiteral("输出Excel"));
    auto* import = namedButton(this, QStringLiteral("cmdImport"), QStringLiteral("从Excel导入"));
    import->setEnabled(false);
    auto* select = namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("选中(&S)"));
    auto* exit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("退出(&X)"));
    select->setVisible(mode != Mode::Manage);
    for (QPushButton* b : {add, edit, remove})
        b->setVisible(mode != Mode::PickOnly);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit, remove, rate, attention, excel, import, select, exit})
        buttons->addWidget(b);
    buttons->addStretch();

    model_ = new QueryTableModel(clientColumns(), this);
    DBGridClient = new QTableView(this);
    DBGridClient->setObjectName(QStringLiteral("DBGridClient"));
    DBGridClient->setModel(model_);
    DBGridClient->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridClient->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridClient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridClient->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridClient->horizontalHeader()->setSectionsClickable(true);
    lblFooter = new QLabel(this);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(DBGridClient);
    layout->addWidget(lblFooter);
    resize(900, 520);

    connect(queryButton, &QPushButton::clicked, this, [this] { query(); });
    for (QLineEdit* input : {EditName, EditBank, EditBankNo})
        connect(input, &QLineEdit::returnPressed, this, [this] { query(); });
    connect(cmbAreaType, &QComboBox::activated, this, [this] { query(); });
    connect(add, &QPushButton::clicked, this, &TfrmCLientList::cmdAddClick);
    connect(edit, &QPushButton::clicked, this, &TfrmCLientList::cmdEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmCLientList::cmdDeleteClick);
    connect(excel, &QPushButton::clicked, this, &TfrmCLientList::cmdExcelClick);
    connect(select, &QPushButton::clicked, this, &TfrmCLientList::cmdSelectClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridClient, &QTableView::doubleClicked, this, &TfrmCLientList::rowActivated);
    onEnterKey(DBGridClient, [this] { rowActivated(); });
    connect(DBGridClient->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmCLientList::sortByColumn);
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

bool TfrmCLientList::query(qint64 selectId) {
    QueryResult rows;
    if (!readBorrowerList(currentFilter(), rows)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    model_->setRows(rows);
    lblFooter->setText(QStringLiteral("合计    %1条").arg(model_->rowCount()));
    const int row = selectId >= 0 ? model_->rowOfId(selectId) : 0;
    if (model_->rowCount() > 0)
        DBGridClient->selectRow(row >= 0 ? row : 0);
    return true;
}

void TfrmCLientList::queryUnfiltered() {
    EditName->clear();
    EditBank->clear();
    EditBankNo->clear();
    cmbAreaType->setCurrentIndex(3);
    query();
}

qint64 TfrmCLientList::currentId() const {
    const QModelIndex index = DBGridClient->currentIndex();
    return index.isValid() ? model_->id(index.row()) : -1;
}

void TfrmCLientList::cmdAddClick() {
    if (OpenClientEdit(this, -1))
        queryUnfiltered();
}

void TfrmCLientList::cmdEditClick() {
    if (model_->rowCount() == 0 || currentId() < 0) {
        prompts().message(this, QStringLiteral("没有资料可查看/修改！"));
        return;
    }
    if (OpenClientEdit(this, currentId()))
        queryUnfiltered();
}

void TfrmCLientList::cmdDeleteClick() {
    const qint64 id = currentId();
    if (model_->rowCount() == 0 || id < 0) {
        prompts().message(this, QStringLiteral("没有可删除的信息！"));
        return;
    }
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
    const QString name =
        model_->field(DBGridClient->currentIndex().row(), QStringLiteral("Name")).toString();
    if (!prompts().question(this,
                            QStringLiteral("您确认删除选定信息[") + name + QStringLiteral("]吗？"),
                            PromptService::Icon::Warning))
        return;
    if (!deleteBorrowerRow(id)) {
        prompts().message(this, QStringLiteral("可能该信息已经被使用，不能删除！"),
                          PromptService::Icon::Error);
        return;
    }
    query();
}

void TfrmCLientList::setAttention(int level) {
    const qint64 current = currentId();
    if (current < 0)
        return;
    QList<qint64> ids;
    const QModelIndexList selected = DBGridClient->selectionModel()->selectedRows();
    if (selected.size() > 1)
        for (const QModelIndex& index : selected)
            ids.append(model_->id(index.row()));
    else
        ids.append(current);
    if (!setAttentionLevel(ids, level)) {
        prompts().message(this, QStringLiteral("存储数据过程中出现错误！"),
                          PromptService::Icon::Error);
        return;
    }
    query(current);
}

void TfrmCLientList::cmdExcelClick() {
    if (passPasswordGate(this, PasswordGate::BorrowerExport))
        ExportGridToFile(this, model_->exportTable());
}

void TfrmCLientList::cmdSelectClick() {
    const QModelIndex index = DBGridClient->currentIndex();
    if (mode_ == Mode::Manage || model_->rowCount() == 0 || !index.isValid())
        return;
    picked_ = PickedClient{model_->id(index.row()),
                           model_->field(index.row(), QStringLiteral("Name")).toString()};
    accept();
}

void TfrmCLientList::rowActivated() {
    if (mode_ == Mode::Manage)
        cmdEditClick();
    else
        cmdSelectClick();
}

void TfrmCLientList::sortByColumn(int column) {
    bool& ascending = state().gridSortAscending;
    ascending = !ascending;
    model_->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void OpenClientList(QWidget* parent) {
    TfrmCLientList list(TfrmCLientList::Mode::Manage, parent);
    if (list.FormShow())
        list.exec();
}

std::optional<PickedClient> SelectAClient(QWidget* parent, bool pickOnly) {
    TfrmCLientList list(
        pickOnly ? TfrmCLientList::Mode::PickOnly : TfrmCLientList::Mode::PickAndManage, parent);
    if (!list.FormShow() || list.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.picked();
}

}  // namespace kelvane
