/*
 * Builds the loan register page: a filter panel, a grid coloured by CheckStu, FinStu and WasteStu,
 * and two groups of action buttons, two of which open level menus. Queries go through
 * `queryFilter`, which may rewrite controls first. `runQuery` queries synchronously on the data
 * module's connection. The first query can instead be started on a worker thread:
 * `startFirstQuery`, then `takeFirstQuery` when the future finishes, then `finishFirstQuery` waits
 * and shows any deferred error. Row actions check the current row's status fields, confirm, post
 * to the ledger where needed and store. They then update one model cell, remove the row, or
 * requery and relocate by ID.
 */
#include "workbench/loan_register_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/reading_connection.h"
#include "frame/startup_log.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "ledger/posting_prompts.h"
#include "loans/loan_editor.h"
#include "loans/loan_marks.h"
#include "loans/register_rules.h"
#include "parties/client_list.h"

namespace kelvane {

// Effective rows (CheckStu nonzero) get black text and, when FinStu is 1, a light background.
// Pre-registered rows get orange text. WasteStu 1 overrides any background. For example, CheckStu
// 1, FinStu 1, WasteStu 1 gives black text on the grey background.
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

// Creates a plain combo named for lookup by object name, filled with the given items in order.
QComboBox* list(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// One menu item: its object name, its UTF-8 caption and the level passed to the callback.
struct LevelEntry {
    const char* name;
    const char* caption;
    int level;
};

// A menu of levels under a button; level 0 comes last, after a separator.
QMenu* levelMenu(QPushButton* button, const char* name, std::initializer_list<LevelEntry> entries,
                 const std::function<void(int)>& chosen) {
    auto* menu = new QMenu(button);
    menu->setObjectName(QLatin1String(name));
    for (const LevelEntry& e : entries) {
        // The separator goes before whichever entry has level 0. It ends up last only because both
        // callers list level 0 last.
        if (e.level == 0)
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QLatin1String(e.name));
        const int level = e.level;
        // The lambda copies `chosen` and `level`, so it still works after the initializer list and
        // loop are gone. Using `menu` as context drops the connection along with the menu.
        QObject::connect(a, &QAction::triggered, menu, [chosen, level] { chosen(level); });
    }
    return menu;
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
    // The grid is created before `buildActions`, which connects its export, print and activation
    // signals to `DBGridEh2`.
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
    // The check box has no caption; the date-type combo beside it says which date the range
    // applies to.
    chkDate = new QCheckBox(panel);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    cmbDTType1 =
        list("cmbDTType1", {QStringLiteral("放款日期"), QStringLiteral("登记日期")}, panel);
    dtStart = namedDateEdit(panel, QStringLiteral("dtStart"));
    dtEnd = namedDateEdit(panel, QStringLiteral("dtEnd"));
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
    // The handler and agent combos are editable, so a name can be typed. They start empty until
    // `setPickLists` fills them.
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
    // Double-clicks on the client field reach `eventFilter` below, which opens the picker.
    EditClientName->installEventFilter(this);
    connect(cmdQuery, &QPushButton::clicked, this, query);
    for (QCheckBox* c : {chkDate, chkLJCL, chkIncludeSZ, chkIncludeWasteDK})
        connect(c, &QCheckBox::clicked, this, query);
    // `activated` fires only for user choices, so the index changes made by `presetFilters`,
    // `showBorrowerLoans` and `queryFilter` never start a query themselves.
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
    const Action actions[] = {{"cmdAdd", "增加(&A)"},
                              {"cmdEdit", "修改(&E)"},
                              {"cmdDelete", "删除(&D)"},
                              {"cmdRepay", "回款确认"}};
    // `handlers` runs parallel to `actions`. The loop's bound of 4 matches both arrays, so adding
    // an action means adding to both.
    const std::function<void()> handlers[] = {[this] { addLoan(); }, [this] { editLoan(); },
                                              [this] { deleteLoan(); }, [this] { repayLoan(); }};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(actions[i].caption), panel);
        b->setObjectName(QLatin1String(actions[i].name));
        connect(b, &QPushButton::clicked, this, handlers[i]);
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
    // The mark buttons are kept by object name so that each one can be wired individually below.
    // Bad debt and attention get menus instead of direct handlers.
    QHash<QString, QPushButton*> byName;
    for (const Action& a : marks) {
        auto* b = new QPushButton(QString::fromUtf8(a.caption), panel);
        b->setObjectName(QLatin1String(a.name));
        byName.insert(b->objectName(), b);
        row->addWidget(b);
    }
    connect(byName.value(QStringLiteral("cmdFinancing")), &QPushButton::clicked, this,
            &LoanRegisterPage::showFinancing);
    connect(byName.value(QStringLiteral("cmdEffective")), &QPushButton::clicked, this,
            &LoanRegisterPage::makeEffective);
    connect(byName.value(QStringLiteral("cmdIOU")), &QPushButton::clicked, this,
            &LoanRegisterPage::markIou);
    connect(byName.value(QStringLiteral("cmdWaste")), &QPushButton::clicked, this,
            &LoanRegisterPage::markWaste);
    connect(DBGridEh2, &ListGrid::rowActivated, this, &LoanRegisterPage::editLoan);

    QPushButton* badDebt = byName.value(QStringLiteral("cmdBadDebt"));
    // Levels 2, 1 and 0 are passed straight to `markBadDebt`, which uses them as indexes into its
    // text table.
    QMenu* badDebtMenu = levelMenu(
        badDebt, "PopBadDebt",
        {{"NDead", "标记为死帐", 2}, {"NDoubtful", "标记为呆帐", 1}, {"NNormal", "标记为正常", 0}},
        [this](int level) { markBadDebt(level); });
    connect(badDebt, &QPushButton::clicked, this, [badDebt, badDebtMenu] {
        // The menu opens at the button's bottom-left corner: `mapToGlobal` of (0, height).
        badDebtMenu->popup(badDebt->mapToGlobal(QPoint(0, badDebt->height())));
    });
    QPushButton* attention = byName.value(QStringLiteral("cmdAttention"));
    QMenu* attentionMenu = levelMenu(attention, "PopAttention",
                                     {{"NLevel1", "一级", 1},
                                      {"NLevel2", "二级", 2},
                                      {"NLevel3", "三级", 3},
                                      {"NLevel0", "取消关注状态", 0}},
                                     [this](int level) { markAttention(level); });
    connect(attention, &QPushButton::clicked, this, [this, attention, attentionMenu] {
        QWidget* w = window();
        // The x is the button's x within the window plus the window's x plus 5, and the y is 36
        // above the window's bottom. For example, a window at (100, 50) with height 600 and a
        // button at window x 400 opens the menu at (505, 614).
        attentionMenu->popup(
            QPoint(attention->mapTo(w, QPoint(0, 0)).x() + w->x() + 5, w->y() + w->height() - 36));
    });
    row->addStretch();

    // The list menu is added last, after every button is created and connected.
    DBGridEh2->addListMenu();
}

void LoanRegisterPage::pickClient() {
    if (const auto picked = SelectAClient(this, true)) {
        EditClientName->setText(picked->name);
        runQuery();
    }
}

bool LoanRegisterPage::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click, so the line edit does not also handle it.
    if (watched == EditClientName && event->type() == QEvent::MouseButtonDblClick) {
        pickClient();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the date check, date type, range, repaid state and effective state take defaults. The text
// fields and the other checks stay as they are.
void LoanRegisterPage::presetFilters(const QDate& today) {
    const LoanRegisterFilter f = LoanRegisterFilter::defaults(today);
    chkDate->setChecked(f.byDate);
    cmbDTType1->setCurrentIndex(f.dateType);
    dtStart->setDate(f.start);
    dtEnd->setDate(f.end);
    cmbJFStu->setCurrentIndex(f.repaidState);
    cmbYDJDK->setCurrentIndex(f.effective);
}

void LoanRegisterPage::showBorrowerLoans(const QString& borrower) {
    EditBillID->clear();
    EditClientName->setText(borrower);
    // Bill ID and handler are cleared and bad debts are included, so every loan of the borrower
    // shows. The agent, the effective state and "含废弃" keep their current values.
    cmbYWJB->setEditText(QString());
    cmbJFStu->setCurrentIndex(LoanRegisterFilter::AnyRepaid);
    chkLJCL->setChecked(false);
    chkIncludeSZ->setChecked(true);
    chkDate->setChecked(false);
    runQuery();
}

void LoanRegisterPage::setPickLists(const QStringList& handlers, const QStringList& agents) {
    // The typed texts are saved first because `clear()` also clears an editable combo's text.
    // Restoring them keeps the current filter through a refresh of the lists.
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
    // The texts are taken as typed, without trimming.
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

// Not const because "需立即处理" first unchecks the date filter and forces the repaid state to `Open`
// on the visible controls. Both the synchronous and the background query read the filter through
// here.
LoanRegisterFilter LoanRegisterPage::queryFilter() {
    if (chkLJCL->isChecked()) {
        chkDate->setChecked(false);
        cmbJFStu->setCurrentIndex(LoanRegisterFilter::Open);
    }
    return filter();
}

bool LoanRegisterPage::runQuery() {
    GridRows rows;
    const bool ok = queryLoanRegister(DM().db(), queryFilter(), QDate::currentDate(),
                                      state().params.TQHintDays, rows);
    // The rows are replaced even when the query fails, so the old list does not remain.
    DBGridEh2->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, QStringLiteral("读取数据库发生错误！"), PromptService::Icon::Error);
    return ok;
}

void LoanRegisterPage::startFirstQuery() {
    // The connection description, filter, today's date and TQHintDays are all read on the GUI
    // thread and captured by value. The worker touches no widget and no shared state.
    const ReadingConnection connection = ReadingConnection::ofDataModule();
    const LoanRegisterFilter f = queryFilter();
    const QDate today = QDate::currentDate();
    const int tqHintDays = state().params.TQHintDays;
    firstQuery_ = new QFutureWatcher<FirstQueryRows>(this);
    // `finished` is delivered to this object on the GUI thread, where `takeFirstQuery` may touch
    // the grid.
    connect(firstQuery_, &QFutureWatcherBase::finished, this, &LoanRegisterPage::takeFirstQuery);
    firstQuery_->setFuture(QtConcurrent::run([connection, f, today, tqHintDays] {
        FirstQueryRows result;
        Database db;
        // The worker opens its own `Database` from the captured connection instead of using
        // `DM().db()`. If opening fails, `opened` stays false and no query runs.
        result.opened = connection.open(db);
        if (result.opened)
            result.ok = queryLoanRegister(db, f, today, tqHintDays, result.rows);
        return result;
    }));
}

void LoanRegisterPage::takeFirstQuery() {
    // This can be reached twice, from `finishFirstQuery` and from the `finished` signal. Nulling
    // `firstQuery_` makes the second call return here.
    if (!firstQuery_)
        return;
    FirstQueryRows result = firstQuery_->result();
    firstQuery_->deleteLater();
    firstQuery_ = nullptr;
    // When the connection did not open, the grid is left alone and `firstQueryOk_` stays empty.
    // `finishFirstQuery` then falls back to `runQuery`.
    if (!result.opened)
        return;
    DBGridEh2->setRows(std::move(result.rows));
    logStartupStep(
        QStringLiteral("loan register filled with %1 rows").arg(DBGridEh2->model()->rowCount()));
    // Only the success flag is kept here; any error message waits for `finishFirstQuery`.
    firstQueryOk_ = result.ok;
}

bool LoanRegisterPage::finishFirstQuery() {
    if (firstQuery_) {
        // Blocks until the worker is done, then takes the result at once, without waiting for the
        // queued signal.
        firstQuery_->waitForFinished();
        takeFirstQuery();
    }
    // The stored result is cleared as it is read, so a later call queries again. For example,
    // opened with ok false shows the error and returns false, while not opened runs `runQuery` on
    // the main connection.
    const std::optional<bool> taken = std::exchange(firstQueryOk_, std::nullopt);
    if (!taken)
        return runQuery();
    // A read error is told when the window is there to show it.
    if (!*taken)
        prompts().message(this, QStringLiteral("读取数据库发生错误！"), PromptService::Icon::Error);
    return *taken;
}

void LoanRegisterPage::requeryAt(const QVariant& id) {
    // The loan is reselected only after a successful query. On failure `runQuery` has already
    // shown the error.
    if (runQuery())
        DBGridEh2->locate(QStringLiteral("ID"), id);
}

namespace {

// All the register's confirmations asked through here use the warning icon.
bool ask(QWidget* parent, const QString& text) {
    return prompts().question(parent, text, PromptService::Icon::Warning);
}

}  // namespace

int LoanRegisterPage::currentRow() const {
    return DBGridEh2->currentSourceRow();
}

QVariant LoanRegisterPage::current(const char* field) const {
    return DBGridEh2->currentValue(QLatin1String(field));
}

void LoanRegisterPage::addLoan() {
    // An ID of -1 opens the editor for a new loan. The list is requeried only when the editor
    // returns true.
    if (OpenDKEdit(this, -1))
        runQuery();
}

void LoanRegisterPage::editLoan() {
    if (currentRow() < 0)
        return;
    const QVariant id = current("ID");
    if (OpenDKEdit(this, id.toLongLong()))
        requeryAt(id);
}

void LoanRegisterPage::deleteLoan() {
    const int row = currentRow();
    if (row < 0)
        return;
    const QString billId = current("BillID").toString();
    // The refusal comes from the count of repaid lines for the bill and CheckStu. Any non-empty
    // text is shown, and nothing is deleted.
    const QString refusal = deleteRefusal(repaidLineCount(billId), current("CheckStu").toInt());
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    if (!ask(this, kDeleteQuestion))
        return;
    // The qualified name calls the free `deleteLoan`, with the ID and bill, not this member. On
    // success only the row is removed from the model.
    if (!kelvane::deleteLoan(current("ID").toLongLong(), billId)) {
        prompts().message(this, kRegisterStoreFailed, PromptService::Icon::Error);
        return;
    }
    DBGridEh2->model()->removeSourceRow(row);
}

void LoanRegisterPage::repayLoan() {
    if (currentRow() < 0)
        return;
    // A pre-registered loan is refused before a wasted one, so a row that is both gets the
    // pre-registration message.
    if (current("CheckStu").toInt() == 0) {
        prompts().message(
            this,
            QStringLiteral("预登记借款合同可随意修改，不能做回款确认！\n请首先确认 [预登记生效]"));
        return;
    }
    if (current("WasteStu").toInt() == 1) {
        prompts().message(this, QStringLiteral("选定贷款业务已经废弃！"));
        return;
    }
    const QVariant id = current("ID");
    if (OpenDKEditForRepay(this, id.toLongLong()))
        requeryAt(id);
}

// The loan of the current row as the ledger posts it.
static LoanPosting postingOfRow(const ListGrid* grid) {
    // Reads the current row by field name into the posting. The description field is read as
    // lowercase "desp" here.
    LoanPosting p;
    p.loanId = grid->currentValue(QStringLiteral("ID")).toLongLong();
    p.billId = grid->currentValue(QStringLiteral("BillID")).toString();
    p.borrowerId = grid->currentValue(QStringLiteral("ClientID")).toLongLong();
    p.total = grid->currentValue(QStringLiteral("Total")).toDouble();
    p.desp = grid->currentValue(QStringLiteral("desp")).toString();
    p.ywjb = grid->currentValue(QStringLiteral("YWJB")).toString();
    return p;
}

void LoanRegisterPage::makeEffective() {
    const int row = currentRow();
    if (row < 0)
        return;
    if (current("CheckStu").toInt() != 0) {
        prompts().message(this, QStringLiteral("选定业务已生效！"));
        return;
    }
    // The first ten characters of JDStart are compared as text with `dateText` of today. Any
    // difference asks this question, and declining stops.
    if (current("JDStart").toString().left(10) != dateText(QDate::currentDate()) &&
        !prompts().question(this,
                            QStringLiteral("警告：选定业务的放款时间与当前时间不一致！\n如果是放款"
                                           "日才开始计算利息，请修改合同中回款的约定！")))
        return;
    if (!prompts().question(this, QStringLiteral("您确认选定的借款业务已生效吗？")))
        return;
    const LoanPosting loan = postingOfRow(DBGridEh2);
    // A false `proceed` from account preparation ends the action. The prepared `journal` goes to
    // `makeLoanEffective`.
    const PreparedPosting account = preparePosting(
        this, {PostingEvent::LoanMadeEffective, loan.borrowerId, loan.loanId, loan.total});
    if (!account.proceed)
        return;
    if (!makeLoanEffective(account.journal, loan)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // Setting CheckStu in the model lets the colour rule switch the row to black text without a
    // requery.
    DBGridEh2->model()->setValue(row, QStringLiteral("CheckStu"), 1);
}

void LoanRegisterPage::markBadDebt(int szStu) {
    const int row = currentRow();
    const QString borrower = current("ClientName").toString();
    const struct {
        const char* empty;
        const char* name;
        const char* note;
    } texts[] = {{"没有可标注的贷款记录", "正常", ""},
                 {"没有可标注为呆帐的贷款记录", "呆帐",
                  "一旦标记为呆帐，未确认为收回的回款约定将不再纳入提醒！"},
                 {"没有可标注为死帐的贷款记录", "死帐",
                  "一旦标记为死帐，未确认为收回的回款约定将不再纳入提醒！"}};
    // `szStu` indexes the table directly: 0 normal, 1 呆帐, 2 死帐, matching the menu levels. The
    // texts are chosen before the row check, so the "no record" message names the chosen level.
    const auto& t = texts[szStu];
    if (row < 0) {
        prompts().message(this, QString::fromUtf8(t.empty));
        return;
    }
    // The question joins the borrower name, the level name and the level's note. The note is empty
    // for "正常".
    if (!ask(this, QStringLiteral("你确认将顾客[") + borrower +
                       QStringLiteral("]的贷款记录标记为（") + QString::fromUtf8(t.name) +
                       QStringLiteral("）吗？\n") + QString::fromUtf8(t.note)))
        return;
    // A storing error leaves the mark as it was, without a message.
    if (setBadDebtState(current("ID").toLongLong(), szStu))
        DBGridEh2->model()->setValue(row, QStringLiteral("SZStu"), szStu);
}

void LoanRegisterPage::markIou() {
    const int row = currentRow();
    if (row < 0) {
        prompts().message(this, QStringLiteral("没有可标记的贷款记录！"));
        return;
    }
    // The state toggles: a nonzero JTStu asks to undo and stores 0, otherwise it asks to confirm
    // and stores 1.
    const bool received = current("JTStu").toInt() != 0;
    const QString question =
        received ? QStringLiteral(
                       "选定贷款业务已经记录为已收借条！\n您确认撤消选定贷款业务的借条已收状态吗？")
                 : QStringLiteral("您确认选定贷款业务的借条已收吗？");
    if (!prompts().question(this, question))
        return;
    const int value = received ? 0 : 1;
    if (setIouState(current("ID").toLongLong(), value))
        DBGridEh2->model()->setValue(row, QStringLiteral("JTStu"), value);
}

void LoanRegisterPage::markAttention(int level) {
    if (currentRow() < 0)
        return;
    const QVariant id = current("ID");
    // The level is stored against the row's ClientID, not the loan. The page then requeries rather
    // than editing one cell, so every row of that client is read again.
    if (!setAttentionLevel(current("ClientID").toLongLong(), level)) {
        prompts().message(this, QStringLiteral("存储数据过程中出现错误！"),
                          PromptService::Icon::Error);
        return;
    }
    requeryAt(id);
}

void LoanRegisterPage::showFinancing() {
    if (currentRow() < 0) {
        prompts().message(this, QStringLiteral("请选择放贷记录！"));
        return;
    }
    // The signal carries the row's ClientName. The page itself runs no query for it.
    Q_EMIT financingOfProjectRequested(current("ClientName").toString());
}

void LoanRegisterPage::markWaste() {
    const int row = currentRow();
    if (row < 0)
        return;
    const LoanPosting loan = postingOfRow(DBGridEh2);
    // The refusal is built from WasteStu and the count of repaid lines for the bill. Any non-empty
    // text stops the action before a question is asked.
    const QString refusal = wasteRefusal(current("WasteStu").toInt(), repaidLineCount(loan.billId));
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    const bool effective = current("CheckStu").toInt() == 1;
    // Only an effective loan asks about reversal. The same flag tells the posting and `wasteLoan`
    // to reverse it.
    if (effective && !ask(this, kWasteReversalQuestion))
        return;
    const PreparedPosting account = preparePosting(
        this, {PostingEvent::LoanWasted, loan.borrowerId, loan.loanId, loan.total, effective});
    // The final waste question comes after account preparation. Cancelling either one stores
    // nothing.
    if (!account.proceed || !ask(this, kWasteQuestion))
        return;
    if (!wasteLoan(account.bankId, loan, effective)) {
        prompts().message(this, kRegisterStoreFailed, PromptService::Icon::Error);
        return;
    }
    // Only WasteStu changes in the model, and the colour rule gives the row the waste background.
    DBGridEh2->model()->setValue(row, QStringLiteral("WasteStu"), 1);
}

}  // namespace kelvane
