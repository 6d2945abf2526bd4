/*
 * Builds the financing-contract register page: a two-row filter panel, a grid coloured by the loan
 * register's rule, and a row of contract actions. `runQuery` reads the panel through `filter()`
 * and, together with today's date and the TQHintDays parameter, queries the register into the
 * grid. It reports a read failure through the prompt service. The actions work on the grid's
 * current row: they check its CheckStu, WasteStu and JTStu values, ask for confirmation, prepare
 * any ledger posting and store. Afterwards they either update the one changed cell in place,
 * remove the row, or requery and relocate the contract by ID. `showProject` and
 * `showLenderContracts` rewrite filter controls before querying.
 */
#include "workbench/financing_register_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "financing/financing_editor.h"
#include "financing/financing_marks.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "ledger/posting_prompts.h"
#include "loans/register_rules.h"
#include "parties/client_list.h"
#include "workbench/loan_register_page.h"

namespace kelvane {

// `filters_` must exist before `buildFilters`, which creates every filter control with it as
// parent.
FinancingRegisterPage::FinancingRegisterPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FinancingRegisterPage"));
    filters_ = new QWidget(this);
    buildFilters();
    ListGrid::Options options;
    options.number = 3;
    options.title = QStringLiteral("融资登记");
    DBGridEh3 = new ListGrid(financingRegisterColumns(), options, this);
    DBGridEh3->view()->setToolTip(QStringLiteral("鼠标双击编辑/查看合同资料"));
    // The loan register's colour rule holds for contracts too.
    DBGridEh3->model()->setColourRule([](const ListGridModel& m, int row) {
        return loanRegisterRowColours(m.value(row, QStringLiteral("CheckStu")),
                                      m.value(row, QStringLiteral("FinStu")),
                                      m.value(row, QStringLiteral("WasteStu")));
    });
    DBGridEh3->addListMenu();
    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("Panel7"));
    // `buildActions` runs after the grid is created because it connects the export and print
    // buttons to `DBGridEh3`.
    buildActions(actions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(filters_);
    layout->addWidget(DBGridEh3, 1);
    layout->addWidget(actions);
    connect(DBGridEh3, &ListGrid::rowActivated, this, &FinancingRegisterPage::editContract);
}

void FinancingRegisterPage::buildFilters() {
    QWidget* p = filters_;
    chkDateRZ = new QCheckBox(QStringLiteral("登记时间"), p);
    chkDateRZ->setObjectName(QStringLiteral("chkDateRZ"));
    dtStartRZ = namedDateEdit(p, QStringLiteral("dtStartRZ"));
    dtEndRZ = namedDateEdit(p, QStringLiteral("dtEndRZ"));
    EditBillIDRZ = namedEdit(p, QStringLiteral("EditBillIDRZ"));
    EditClientNameRZ = namedEdit(p, QStringLiteral("EditClientNameRZ"));
    QToolButton* pickLender = speedButton(p, QStringLiteral("SpeedButton6"));
    EditTZDirect = namedEdit(p, QStringLiteral("EditTZDirect"));
    QToolButton* pickProject = speedButton(p, QStringLiteral("SpeedButton23"));
    // The item order is part of the filter: `filter()` stores `currentIndex()` values.
    // `presetFilters` and `showLenderContracts` set these combos by index, with 2 meaning "全部".
    cmbJFStuRZ =
        namedComboBox(p, QStringLiteral("cmbJFStuRZ"),
                      {QStringLiteral("未付完"), QStringLiteral("已付完"), QStringLiteral("全部")});
    // The handler list starts empty and is filled by `setPickLists`. Its line edit is connected to
    // Return below, alongside the plain text fields.
    cmbYWJBRZ = namedComboBox(p, QStringLiteral("cmbYWJBRZ"), {}, true);
    cmbMainType =
        namedComboBox(p, QStringLiteral("cmbMainType"),
                      {QStringLiteral("外拆"), QStringLiteral("自有"), QStringLiteral("全部")});
    cmbYDJ =
        namedComboBox(p, QStringLiteral("cmbYDJ"),
                      {QStringLiteral("预登记"), QStringLiteral("已生效"), QStringLiteral("全部")});
    chkLJCLRZ = new QCheckBox(QStringLiteral("需立即处理"), p);
    chkLJCLRZ->setObjectName(QStringLiteral("chkLJCLRZ"));
    chkIncludeWasteRZ = new QCheckBox(QStringLiteral("含废弃"), p);
    chkIncludeWasteRZ->setObjectName(QStringLiteral("chkIncludeWasteRZ"));
    QPushButton* query = namedButton(p, QStringLiteral("Button9"), QStringLiteral("查询(&Q)"));

    // Two grid rows of filters. The query button spans both rows in column 8, and the bill and
    // lender columns (3 and 5) take the spare width.
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    // Captions are `char` literals, so both helpers convert them with `fromUtf8`. `row` packs
    // widgets side by side into one cell.
    const auto label = [p](const char* text) { return new QLabel(QString::fromUtf8(text), p); };
    const auto row = [p](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        return h;
    };
    g->addLayout(row({chkDateRZ, dtStartRZ, label("~"), dtEndRZ}), 0, 0, 1, 2);
    g->addWidget(label("业务号"), 0, 2);
    g->addWidget(EditBillIDRZ, 0, 3);
    g->addWidget(label("出借人"), 0, 4);
    g->addLayout(row({EditClientNameRZ, pickLender}), 0, 5);
    g->addWidget(label("完成状态"), 0, 6);
    g->addWidget(cmbJFStuRZ, 0, 7);
    g->addWidget(query, 0, 8, 2, 1);
    g->addWidget(label("业务经办"), 1, 0);
    g->addWidget(cmbYWJBRZ, 1, 1);
    g->addWidget(label("投资项目"), 1, 2);
    g->addLayout(row({EditTZDirect, pickProject}), 1, 3);
    g->addWidget(label("拆借类别"), 1, 4);
    g->addLayout(row({cmbMainType, label("生效状态"), cmbYDJ}), 1, 5);
    g->addLayout(row({chkLJCLRZ, chkIncludeWasteRZ}), 1, 6, 1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    // Check boxes rerun on click, combos on `activated` and text fields on Return. `activated`
    // fires only for user choices, so `presetFilters` and `showLenderContracts` setting indices do
    // not trigger extra queries.
    const auto run = [this] { runQuery(); };
    connect(query, &QPushButton::clicked, this, run);
    for (QCheckBox* c : {chkDateRZ, chkLJCLRZ, chkIncludeWasteRZ})
        connect(c, &QCheckBox::clicked, this, run);
    for (QComboBox* c : {cmbJFStuRZ, cmbYWJBRZ, cmbMainType, cmbYDJ})
        connect(c, &QComboBox::activated, this, run);
    for (QLineEdit* e : {EditBillIDRZ, EditClientNameRZ, EditTZDirect, cmbYWJBRZ->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, run);
    // The lender field picks from the provider list, and the project field picks from the client
    // list. Either fills its field and reruns the query. A cancelled pick changes nothing.
    const auto lender = [this] {
        if (const auto picked = SelectAProvider(this)) {
            EditClientNameRZ->setText(picked->name);
            runQuery();
        }
    };
    const auto project = [this] {
        if (const auto picked = SelectAClient(this, true)) {
            EditTZDirect->setText(picked->name);
            runQuery();
        }
    };
    connect(pickLender, &QToolButton::clicked, this, lender);
    onDoubleClick(EditClientNameRZ, lender);
    connect(pickProject, &QToolButton::clicked, this, project);
    onDoubleClick(EditTZDirect, project);
}

void FinancingRegisterPage::buildActions(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* caption;
        void (FinancingRegisterPage::*run)();
    } actions[] = {{"Button12", "增加(&A)", &FinancingRegisterPage::addContract},
                   {"Button13", "修改(&E)", &FinancingRegisterPage::editContract},
                   {"Button18", "删除(&D)", &FinancingRegisterPage::deleteContract},
                   {"Button45", "预登记生效", &FinancingRegisterPage::makeEffective},
                   {"Button65", "借条标记", &FinancingRegisterPage::markIou},
                   {"Button73", "废弃标记", &FinancingRegisterPage::markWaste}};
    for (const auto& a : actions) {
        QPushButton* b = namedButton(panel, QLatin1String(a.name), QString::fromUtf8(a.caption));
        connect(b, &QPushButton::clicked, this, a.run);
        row->addWidget(b);
    }
    QPushButton* pay =
        namedButton(panel, QStringLiteral("Button19"), QStringLiteral("利息支付确认"));
    connect(pay, &QPushButton::clicked, this, &FinancingRegisterPage::payContract);
    // The loop placed six buttons at positions 0 to 5. Inserting at 3 puts "利息支付确认" after "删除",
    // pushing "预登记生效" to position 4.
    row->insertWidget(3, pay);
    QPushButton* excel =
        namedButton(panel, QStringLiteral("Button10"), QStringLiteral("发送Excel"));
    QPushButton* print = namedButton(panel, QStringLiteral("Button11"), QStringLiteral("打印列表"));
    connect(excel, &QPushButton::clicked, DBGridEh3, &ListGrid::exportToSpreadsheet);
    connect(print, &QPushButton::clicked, DBGridEh3, &ListGrid::printPreview);
    row->addWidget(excel);
    row->addWidget(print);
    row->addStretch();
}

// Only the dates and the three status combos take defaults. The date check, the texts and the two
// check boxes keep their state, and no query runs.
void FinancingRegisterPage::presetFilters(const QDate& today) {
    const FinancingRegisterFilter f = FinancingRegisterFilter::defaults(today);
    dtStartRZ->setDate(f.start);
    dtEndRZ->setDate(f.end);
    cmbJFStuRZ->setCurrentIndex(f.paid);
    cmbMainType->setCurrentIndex(f.kind);
    cmbYDJ->setCurrentIndex(f.effective);
}

void FinancingRegisterPage::setPickLists(const QStringList& handlers) {
    replacePickList(cmbYWJBRZ, handlers);
}

// Texts are trimmed. The combos contribute their raw indices, which the filter's constants such as
// `Open` must match.
FinancingRegisterFilter FinancingRegisterPage::filter() const {
    FinancingRegisterFilter f;
    f.byDate = chkDateRZ->isChecked();
    f.start = dtStartRZ->date();
    f.end = dtEndRZ->date();
    f.billId = EditBillIDRZ->text().trimmed();
    f.lender = EditClientNameRZ->text().trimmed();
    f.project = EditTZDirect->text().trimmed();
    f.handler = cmbYWJBRZ->currentText().trimmed();
    f.paid = cmbJFStuRZ->currentIndex();
    f.kind = cmbMainType->currentIndex();
    f.effective = cmbYDJ->currentIndex();
    f.dueSoon = chkLJCLRZ->isChecked();
    f.includeWasted = chkIncludeWasteRZ->isChecked();
    return f;
}

bool FinancingRegisterPage::runQuery() {
    // "需立即处理" overrides the date check and the paid state on the visible controls themselves,
    // before `filter()` reads them. The panel then shows what was actually queried.
    if (chkLJCLRZ->isChecked()) {
        chkDateRZ->setChecked(false);
        cmbJFStuRZ->setCurrentIndex(FinancingRegisterFilter::Open);
    }
    GridRows rows;
    // The rows are set whether or not the query succeeded, so a failure still replaces the
    // previous list.
    const bool ok = queryFinancingRegister(DM().db(), filter(), QDate::currentDate(),
                                           state().params.TQHintDays, rows);
    DBGridEh3->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, QStringLiteral("读取数据库发生错误！"), PromptService::Icon::Error);
    return ok;
}

void FinancingRegisterPage::showProject(const QString& project) {
    EditTZDirect->setText(project);
    runQuery();
}

void FinancingRegisterPage::showLenderContracts(const QString& lender) {
    EditBillIDRZ->clear();
    EditClientNameRZ->setText(lender);
    // Index 2 is the last item, "全部", of each of the three combos. The project text, the handler
    // and "含废弃" are left as they were.
    for (QComboBox* list : {cmbJFStuRZ, cmbMainType, cmbYDJ})
        list->setCurrentIndex(2);  // "全部"
    chkLJCLRZ->setChecked(false);
    chkDateRZ->setChecked(false);
    runQuery();
}

QVariant FinancingRegisterPage::current(const char* field) const {
    return DBGridEh3->currentValue(QLatin1String(field));
}

// The contract is reselected only after a successful query. On failure the error has already been
// shown.
void FinancingRegisterPage::requeryAt(const QVariant& id) {
    if (runQuery())
        DBGridEh3->locate(QStringLiteral("ID"), id);
}

void FinancingRegisterPage::addContract() {
    // An ID of -1 opens the editor for a new contract.
    if (EditARZ(this, -1))
        runQuery();
}

void FinancingRegisterPage::editContract() {
    if (DBGridEh3->currentSourceRow() < 0)
        return;
    const QVariant id = current("ID");
    if (EditARZ(this, id.toLongLong()))
        requeryAt(id);
}

void FinancingRegisterPage::deleteContract() {
    const int row = DBGridEh3->currentSourceRow();
    if (row < 0)
        return;
    // A non-empty refusal, built from the count of paid lines and CheckStu, is shown as it is, and
    // nothing is deleted.
    const QString refusal = deleteRefusal(paidFinancingLineCount(current("BillID").toString()),
                                          current("CheckStu").toInt());
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    if (!prompts().question(this, kDeleteQuestion, PromptService::Icon::Warning))
        return;
    // The row is removed from the model rather than requeried, so the other rows keep their order.
    // `row` is a source row, as `removeSourceRow` needs.
    if (!deleteFinancing(current("ID").toLongLong())) {
        prompts().message(this, kRegisterStoreFailed, PromptService::Icon::Error);
        return;
    }
    DBGridEh3->model()->removeSourceRow(row);
}

void FinancingRegisterPage::payContract() {
    if (DBGridEh3->currentSourceRow() < 0)
        return;
    // A wasted contract is refused before a pre-registered one, so a row that is both gets the
    // waste message.
    if (current("WasteStu").toInt() == 1) {
        prompts().message(this, QStringLiteral("选定业务已经废弃！"));
        return;
    }
    if (current("CheckStu").toInt() == 0) {
        prompts().message(this, QStringLiteral("预登记拆借合同可随意修改，不能做利息支付！\r请首先"
                                               "确认 [预登记生效]"));
        return;
    }
    const QVariant id = current("ID");
    if (PayARZ(this, id.toLongLong()))
        requeryAt(id);
}

namespace {

// Reads the current row's fields by name into the posting that the ledger and store calls take.
// Total becomes a double, and IDs become 64-bit integers.
FinancingPosting postingOfRow(const ListGrid* grid) {
    FinancingPosting p;
    p.financingId = grid->currentValue(QStringLiteral("ID")).toLongLong();
    p.billId = grid->currentValue(QStringLiteral("BillID")).toString();
    p.lenderId = grid->currentValue(QStringLiteral("ClientID")).toLongLong();
    p.total = grid->currentValue(QStringLiteral("Total")).toDouble();
    p.desp = grid->currentValue(QStringLiteral("Desp")).toString();
    p.ywjb = grid->currentValue(QStringLiteral("YWJB")).toString();
    return p;
}

}  // namespace

void FinancingRegisterPage::makeEffective() {
    const int row = DBGridEh3->currentSourceRow();
    if (row < 0)
        return;
    if (current("CheckStu").toInt() != 0) {
        prompts().message(this, QStringLiteral("选定业务已生效！"));
        return;
    }
    // The date warning appears only when RZStart differs from today. Declining it stops before the
    // final confirmation.
    if (dateFromSql(current("RZStart")) != QDate::currentDate() &&
        !prompts().question(this,
                            QStringLiteral("警告：选定业务的拆借时间与当前时间不一致！\r如果是拆借"
                                           "日才开始计算利息，请修改合同中支付利息的约定！"),
                            PromptService::Icon::Warning))
        return;
    if (!prompts().question(this, QStringLiteral("您确认选定的拆借业务已生效吗？")))
        return;
    const FinancingPosting financing = postingOfRow(DBGridEh3);
    // The prepared posting carries the event, lender, contract and amount. A false `proceed` ends
    // the action without storing, and `bankId` goes to the store call.
    const PreparedPosting account =
        preparePosting(this, {PostingEvent::FinancingMadeEffective, financing.lenderId,
                              financing.financingId, financing.total});
    if (!account.proceed)
        return;
    if (!makeFinancingEffective(account.bankId, financing)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // Setting CheckStu in the model lets the colour rule recolour the row without a requery.
    DBGridEh3->model()->setValue(row, QStringLiteral("CheckStu"), 1);
}

void FinancingRegisterPage::markIou() {
    const int row = DBGridEh3->currentSourceRow();
    if (row < 0) {
        prompts().message(this, QStringLiteral("没有可标记的拆借融资记录！"));
        return;
    }
    // The state toggles: a nonzero JTStu asks to undo and stores 0, otherwise it asks to confirm
    // and stores 1.
    const bool issued = current("JTStu").toInt() != 0;
    const QString question =
        issued ? QStringLiteral(
                     "选定拆借融资业务已经记录为已发借条！\r您确认撤消选定拆借融资业务"
                     "的借条已发状态吗？")
               : QStringLiteral("您确认选定拆借融资业务的借条已发吗？");
    if (!prompts().question(this, question, PromptService::Icon::Warning))
        return;
    const int value = issued ? 0 : 1;
    // A failed store leaves the cell unchanged and shows no message.
    if (setFinancingIouState(current("ID").toLongLong(), value))
        DBGridEh3->model()->setValue(row, QStringLiteral("JTStu"), value);
}

void FinancingRegisterPage::markWaste() {
    const int row = DBGridEh3->currentSourceRow();
    if (row < 0)
        return;
    const FinancingPosting financing = postingOfRow(DBGridEh3);
    // The refusal is built from the current WasteStu and the count of paid lines for the bill. Any
    // non-empty text stops the action.
    const QString refusal =
        wasteRefusal(current("WasteStu").toInt(), paidFinancingLineCount(financing.billId));
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    // Only an effective contract (CheckStu 1) gets the reversal question, and the flag also tells
    // the posting and the store to reverse it.
    const bool effective = current("CheckStu").toInt() == 1;
    if (effective &&
        !prompts().question(this, kWasteReversalQuestion, PromptService::Icon::Warning))
        return;
    const PreparedPosting account =
        preparePosting(this, {PostingEvent::FinancingWasted, financing.lenderId,
                              financing.financingId, financing.total, effective});
    // The final waste confirmation comes after account preparation. Cancelling either one stops
    // before anything is stored.
    if (!account.proceed || !prompts().question(this, kWasteQuestion, PromptService::Icon::Warning))
        return;
    if (!wasteFinancing(account.bankId, financing, effective)) {
        prompts().message(this, kRegisterStoreFailed, PromptService::Icon::Error);
        return;
    }
    DBGridEh3->model()->setValue(row, QStringLiteral("WasteStu"), 1);
}

}  // namespace kelvane
