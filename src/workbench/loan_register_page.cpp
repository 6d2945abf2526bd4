#include "workbench/loan_register_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "parties/client_list.h"
#include "workbench/list_grid.h"

namespace kelvane {

RowColours loanRegisterRowColours(const QVariant& checkStu, const QVariant& finStu,
                                  const QVariant& wasteStu) {
    RowColours c;
    if (checkStu.toInt() != 0) {
        c.text = Qt::black;
        if (finStu.toInt() == 1)
            c.background = QColor(255, 229, 214);
    } else {
        c.text = QColor(238, 122, 46);
    }
    if (wasteStu.toInt() == 1)
        c.background = QColor(242, 238, 238);
    return c;
}

namespace {

QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* list(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

}  // namespace

LoanRegisterPage::LoanRegisterPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoanRegisterPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("Panel9"));
    buildFilterPanel(filters);
    layout->addWidget(filters);

    ListGrid::Options options;
    options.number = 2;
    options.title = QStringLiteral("借贷登记");
    DBGridEh2 = new ListGrid(loanRegisterColumns(), options, this);
    DBGridEh2->model()->setColourRule([](const ListGridModel& m, int row) {
        return loanRegisterRowColours(m.value(row, QStringLiteral("CheckStu")),
                                      m.value(row, QStringLiteral("FinStu")),
                                      m.value(row, QStringLiteral("WasteStu")));
    });
    layout->addWidget(DBGridEh2, 1);

    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("Panel10"));
    buildActions(actions);
    layout->addWidget(actions);
}

void LoanRegisterPage::buildFilterPanel(QWidget* panel) {
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    chkDate = new QCheckBox(panel);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    cmbDTType1 =
        list("cmbDTType1", {QStringLiteral("放款日期"), QStringLiteral("登记日期")}, panel);
    dtStart = dateEdit("dtStart", panel);
    dtEnd = dateEdit("dtEnd", panel);
    EditBillID = new QLineEdit(panel);
    EditBillID->setObjectName(QStringLiteral("EditBillID"));
    EditClientName = new QLineEdit(panel);
    EditClientName->setObjectName(QStringLiteral("EditClientName"));
    SpeedButton4 = new QToolButton(panel);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("..."));
    cmbJFStu =
        list("cmbJFStu",
             {QStringLiteral("待归还"), QStringLiteral("已全还"), QStringLiteral("全部")}, panel);
    cmbYWJB = list("cmbYWJB", {}, panel);
    cmbYWJB->setEditable(true);
    cmbDLR = list("cmbDLR", {}, panel);
    cmbDLR->setEditable(true);
    cmbYDJDK =
        list("cmbYDJDK",
             {QStringLiteral("预登记"), QStringLiteral("已生效"), QStringLiteral("全部")}, panel);
    chkLJCL = new QCheckBox(QStringLiteral("需立即处理"), panel);
    chkLJCL->setObjectName(QStringLiteral("chkLJCL"));
    chkIncludeSZ = new QCheckBox(QStringLiteral("含坏帐"), panel);
    chkIncludeSZ->setObjectName(QStringLiteral("chkIncludeSZ"));
    chkIncludeWasteDK = new QCheckBox(QStringLiteral("含废弃"), panel);
    chkIncludeWasteDK->setObjectName(QStringLiteral("chkIncludeWasteDK"));
    cmdQuery = new QPushButton(QStringLiteral("查询(&Q)"), panel);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));

    auto label = [panel](const QString& text) { return new QLabel(text, panel); };
    auto* dates = new QHBoxLayout;
    dates->addWidget(chkDate);
    dates->addWidget(cmbDTType1);
    dates->addWidget(dtStart);
    dates->addWidget(label(QStringLiteral("~")));
    dates->addWidget(dtEnd);
    g->addLayout(dates, 0, 0, 1, 2);
    g->addWidget(label(QStringLiteral("业务号")), 0, 2);
    g->addWidget(EditBillID, 0, 3);
    g->addWidget(label(QStringLiteral("借款人")), 0, 4);
    auto* client = new QHBoxLayout;
    client->addWidget(EditClientName);
    client->addWidget(SpeedButton4);
    g->addLayout(client, 0, 5);
    g->addWidget(label(QStringLiteral("回款状态")), 0, 6);
    g->addWidget(cmbJFStu, 0, 7);
    g->addWidget(cmdQuery, 0, 8, 2, 1);
    g->addWidget(label(QStringLiteral("业务经办")), 1, 0);
    g->addWidget(cmbYWJB, 1, 1);
    g->addWidget(label(QStringLiteral("代理人")), 1, 2);
    g->addWidget(cmbDLR, 1, 3);
    g->addWidget(label(QStringLiteral("生效状态")), 1, 4);
    g->addWidget(cmbYDJDK, 1, 5);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkLJCL);
    checks->addWidget(chkIncludeSZ);
    checks->addWidget(chkIncludeWasteDK);
    g->addLayout(checks, 1, 6, 1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto query = [this] { runQuery(); };
    connect(SpeedButton4, &QToolButton::clicked, this, &LoanRegisterPage::pickClient);
    EditClientName->installEventFilter(this);
    connect(cmdQuery, &QPushButton::clicked, this, query);
    for (QCheckBox* c : {chkDate, chkLJCL, chkIncludeSZ, chkIncludeWasteDK})
        connect(c, &QCheckBox::clicked, this, query);
    for (QComboBox* c : {cmbJFStu, cmbYWJB, cmbDLR, cmbDTType1, cmbYDJDK})
        connect(c, &QComboBox::activated, this, query);
    for (QLineEdit* e : {EditBillID, EditClientName, cmbYWJB->lineEdit(), cmbDLR->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, query);
}

void LoanRegisterPage::buildActions(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    struct Action {
        const char* name;
        const char* caption;
    };
    // The actions on loans arrive with the loan editor.
    const Action later[] = {{"cmdAdd", "增加(&A)"},
                            {"cmdEdit", "修改(&E)"},
                            {"cmdDelete", "删除(&D)"},
                            {"cmdRepay", "回款确认"}};
    for (const Action& a : later) {
        auto* b = new QPushButton(QString::fromUtf8(a.caption), panel);
        b->setObjectName(QLatin1String(a.name));
        b->setEnabled(false);
        row->addWidget(b);
    }
    auto* excel = new QPushButton(QStringLiteral("发送Excel"), panel);
    excel->setObjectName(QStringLiteral("cmdExcel"));
    connect(excel, &QPushButton::clicked, DBGridEh2, &ListGrid::exportToSpreadsheet);
    row->addWidget(excel);
    auto* print = new QPushButton(QStringLiteral("打印列表"), panel);
    print->setObjectName(QStringLiteral("cmdPrint"));
    connect(print, &QPushButton::clicked, DBGridEh2, &ListGrid::printPreview);
    row->addWidget(print);
    const Action marks[] = {{"cmdBadDebt", "坏帐标记"},   {"cmdEffective", "预登记生效"},
                            {"cmdIOU", "借条标记"},       {"cmdFinancing", "集资情况查询"},
                            {"cmdAttention", "重点关注"}, {"cmdWaste", "废弃标记"}};
    for (const Action& a : marks) {
        auto* b = new QPushButton(QString::fromUtf8(a.caption), panel);
        b->setObjectName(QLatin1String(a.name));
        b->setEnabled(false);
        row->addWidget(b);
    }
    row->addStretch();

    DBGridEh2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("发送Excel"), DBGridEh2, &ListGrid::exportToSpreadsheet);
    menu->addAction(QStringLiteral("打印"), DBGridEh2, &ListGrid::printPreview);
    connect(DBGridEh2->view(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) {
                menu->popup(DBGridEh2->view()->viewport()->mapToGlobal(p));
            });
}

void LoanRegisterPage::pickClient() {
    if (const auto picked = SelectAClient(this, true)) {
        EditClientName->setText(picked->name);
        runQuery();
    }
}

bool LoanRegisterPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditClientName && event->type() == QEvent::MouseButtonDblClick) {
        pickClient();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoanRegisterPage::presetFilters(const QDate& today) {
    const LoanRegisterFilter f = LoanRegisterFilter::defaults(today);
    chkDate->setChecked(f.byDate);
    cmbDTType1->setCurrentIndex(f.dateType);
    dtStart->setDate(f.start);
    dtEnd->setDate(f.end);
    cmbJFStu->setCurrentIndex(f.repaidState);
    cmbYDJDK->setCurrentIndex(f.effective);
}

void LoanRegisterPage::setPickLists(const QStringList& handlers, const QStringList& agents) {
    const QString handler = cmbYWJB->currentText();
    const QString agent = cmbDLR->currentText();
    cmbYWJB->clear();
    cmbYWJB->addItems(handlers);
    cmbYWJB->setEditText(handler);
    cmbDLR->clear();
    cmbDLR->addItems(agents);
    cmbDLR->setEditText(agent);
}

LoanRegisterFilter LoanRegisterPage::filter() const {
    LoanRegisterFilter f;
    f.byDate = chkDate->isChecked();
    f.dateType = cmbDTType1->currentIndex();
    f.start = dtStart->date();
    f.end = dtEnd->date();
    f.billId = EditBillID->text();
    f.clientName = EditClientName->text();
    f.handler = cmbYWJB->currentText();
    f.agent = cmbDLR->currentText();
    f.repaidState = cmbJFStu->currentIndex();
    f.effective = cmbYDJDK->currentIndex();
    f.dueSoon = chkLJCL->isChecked();
    f.includeBadDebt = chkIncludeSZ->isChecked();
    f.includeWasted = chkIncludeWasteDK->isChecked();
    return f;
}

bool LoanRegisterPage::runQuery() {
    if (chkLJCL->isChecked()) {
        chkDate->setChecked(false);
        cmbJFStu->setCurrentIndex(LoanRegisterFilter::Open);
    }
    GridRows rows;
    const bool ok = queryLoanRegister(DM().db(), filter(), QDate::currentDate(),
                                      state().params.TQHintDays, rows);
    DBGridEh2->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, QStringLiteral("读取数据库发生错误！"), PromptService::Icon::Error);
    return ok;
}

void LoanRegisterPage::requeryAt(const QVariant& id) {
    if (runQuery())
        DBGridEh2->locate(QStringLiteral("ID"), id);
}

}  // namespace kelvane
