/*
 * Builds three cash and bank pages that share one pattern: the constructor lays out filter widgets
 * and a ListGrid once, and each query method reads the filters, asks a query function for rows
 * against DM().db(), and hands them to the grid with setRows. On the account page the balance grid
 * drives the movement grid: a change of current row, a date shortcut or the search button reloads
 * the movements of the current account. The preset methods only set dates and start no query, so a
 * caller runs the Ready methods afterwards. Adjustments are added or opened through EditABankTZ,
 * and the list reloads only when the editor returns true.
 */
#include "workbench/cash_bank_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "ledger/adjustment_editor.h"
#include "ledger/bank_list.h"

namespace kelvane {

namespace {

// Every ledger grid is unsortable and gets the list menu; number and title go straight into the
// grid's options.
ListGrid* ledgerGrid(QWidget* parent, QVector<GridColumn> columns, int number, const char* title) {
    ListGrid::Options options;
    options.number = number;
    options.title = QString::fromUtf8(title);
    options.sortable = false;
    auto* grid = new ListGrid(std::move(columns), options, parent);
    grid->addListMenu();
    return grid;
}

// The shortcuts "本日", "本月", "近月" with the given names; "本月" is down at first.
QList<QPushButton*> periodShortcuts(QBoxLayout* row, QDateEdit* start, QDateEdit* end,
                                    NearMonth near, const std::function<void()>& query,
                                    const QStringList& names) {
    // names.value(i) yields an empty name when fewer names than buttons are given, so an extra
    // button is left unnamed instead of indexing out of range.
    QList<QPushButton*> buttons = addDateShortcuts(row, start, end, near, query);
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setObjectName(names.value(i));
        // Checkable and auto-exclusive, so pressing one shortcut releases the one that was down
        // and the row keeps showing the last period chosen.
        buttons[i]->setCheckable(true);
        buttons[i]->setAutoExclusive(true);
    }
    // Assumes addDateShortcuts returns at least two buttons; index 1 is the month shortcut that
    // starts down.
    buttons[1]->setChecked(true);
    return buttons;
}

QPushButton* exportButton(QWidget* parent, const char* name, ListGrid* grid) {
    QPushButton* b = namedButton(parent, QLatin1String(name), QStringLiteral("发送Excel"));
    // The grid is the receiver, so the connection ends if the grid is destroyed before the button.
    QObject::connect(b, &QPushButton::clicked, grid, &ListGrid::exportToSpreadsheet);
    return b;
}

QPushButton* printButton(QWidget* parent, const char* name, ListGrid* grid) {
    QPushButton* b = namedButton(parent, QLatin1String(name), QStringLiteral("打印列表"));
    QObject::connect(b, &QPushButton::clicked, grid, &ListGrid::printPreview);
    return b;
}

}  // namespace

AccountLedgerPage::AccountLedgerPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet14"));
    DBGridEh11 = ledgerGrid(this, accountBalanceColumns(), 11, "现金银行总帐");
    DBGridEh12 = ledgerGrid(this, accountMovementColumns(), 12, "银行现金变化明细");
    dtBankDStart = namedDateEdit(this, QStringLiteral("dtBankDStart"));
    dtBankDEnd = namedDateEdit(this, QStringLiteral("dtBankDEnd"));

    // Upper half: the balance grid takes all spare width (stretch 1), and the refresh button sits
    // in a column to its right, held at the top by the stretch below it.
    auto* upper = new QWidget(this);
    auto* upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->addWidget(DBGridEh11, 1);
    QPushButton* refresh = namedButton(upper, QStringLiteral("Button63"), QStringLiteral("刷新"));
    auto* side = new QVBoxLayout;
    side->addWidget(refresh);
    side->addStretch();
    upperRow->addLayout(side);

    auto* group = new QGroupBox(QStringLiteral("银行现金帐变化明细"), this);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("发生期间在"), group));
    period->addWidget(dtBankDStart);
    period->addWidget(new QLabel(QStringLiteral("~"), group));
    period->addWidget(dtBankDEnd);
    // One lambda serves the shortcuts, the search button and the balance grid's row change, so
    // each of them reloads the movements of whatever account is current.
    const auto query = [this] { followCurrentAccount(); };
    periodShortcuts(period, dtBankDStart, dtBankDEnd, NearMonth::Back, query,
                    {QStringLiteral("SpeedButton24"), QStringLiteral("SpeedButton25"),
                     QStringLiteral("SpeedButton26")});
    QPushButton* search =
        namedButton(group, QStringLiteral("Button57"), QStringLiteral("查询(&Q)"));
    period->addWidget(search);
    period->addStretch();
    period->addWidget(exportButton(group, "Button60", DBGridEh12));
    period->addWidget(printButton(group, "Button61", DBGridEh12));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(period);
    groupLayout->addWidget(DBGridEh12, 1);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(group);
    // Index 1 is the movement group; its factor of 2 against the upper half's default gives it the
    // larger share of extra height.
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    // Refresh reloads the balances and then, through ReadyXJTotal, the movements as well.
    connect(refresh, &QPushButton::clicked, this, &AccountLedgerPage::ReadyXJTotal);
    connect(search, &QPushButton::clicked, this, query);
    // dsXJTotalAfterScroll: the movements follow the current account.
    connect(DBGridEh11->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            query);
}

void AccountLedgerPage::presetPeriod(const QDate& today) {
    // The movement period defaults to the 30 days before today through today.
    dtBankDStart->setDate(today.addDays(-30));
    dtBankDEnd->setDate(today);
}

void AccountLedgerPage::ReadyXJTotal() {
    GridRows rows;
    queryAccountBalances(DM().db(), rows);
    DBGridEh11->setRows(std::move(rows));
    // Called directly rather than left to currentRowChanged, since a reload need not change the
    // current row index, and the movements must still match the new balances.
    followCurrentAccount();
}

void AccountLedgerPage::followCurrentAccount() {
    // With no current row the id falls back to 0, so the lower list is replaced by the result for
    // no account instead of keeping the previous account's rows.
    ReadyXJDetailList(DBGridEh11->currentSourceRow() < 0
                          ? 0
                          : DBGridEh11->currentValue(QStringLiteral("BankID")).toLongLong());
}

void AccountLedgerPage::ReadyXJDetailList(qint64 bankId) {
    GridRows rows;
    // The period is read from the date edits at each call, so a change of dates takes effect at
    // the next query, not at once.
    queryAccountMovements(DM().db(), bankId, dtBankDStart->date(), dtBankDEnd->date(), rows);
    DBGridEh12->setRows(std::move(rows));
}

AdjustmentsPage::AdjustmentsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet15"));
    chkTZDate = new QCheckBox(QStringLiteral("发生期间"), this);
    chkTZDate->setObjectName(QStringLiteral("chkTZDate"));
    // The date filter starts switched on; clicking the box reruns the query, while setChecked from
    // code emits no clicked and so runs none.
    chkTZDate->setChecked(true);
    dtTZStart = namedDateEdit(this, QStringLiteral("dtTZStart"));
    dtTZEnd = namedDateEdit(this, QStringLiteral("dtTZEnd"));
    EditTZBillID = namedEdit(this, QStringLiteral("EditTZBillID"));
    EditBankName = namedEdit(this, QStringLiteral("EditBankName"));
    SpeedButton22 = speedButton(this, QStringLiteral("SpeedButton22"));
    cmbCWJB = namedComboBox(this, QStringLiteral("cmbCWJB"), {}, true);
    DBGridEh13 = ledgerGrid(this, adjustmentColumns(), 13, "现金银行调帐");
    DBGridEh13->view()->setToolTip(QStringLiteral("鼠标双击编辑/查看合同资料"));

    auto* first = new QHBoxLayout;
    first->addWidget(chkTZDate);
    first->addWidget(dtTZStart);
    first->addWidget(new QLabel(QStringLiteral("~"), this));
    first->addWidget(dtTZEnd);
    first->addWidget(new QLabel(QStringLiteral("业务号"), this));
    first->addWidget(EditTZBillID, 1);
    first->addWidget(new QLabel(QStringLiteral("银行名称/帐号"), this));
    first->addWidget(EditBankName, 1);
    first->addWidget(SpeedButton22);
    first->addWidget(new QLabel(QStringLiteral("财务经办"), this));
    first->addWidget(cmbCWJB, 1);
    QPushButton* search = namedButton(this, QStringLiteral("Button52"), QStringLiteral("查询(&Q)"));
    first->addWidget(search);
    auto* second = new QHBoxLayout;
    QPushButton* add = namedButton(this, QStringLiteral("Button53"), QStringLiteral("增加(&A)"));
    QPushButton* view = namedButton(this, QStringLiteral("Button54"), QStringLiteral("查看(&V)"));
    second->addWidget(add);
    second->addWidget(view);
    second->addStretch();
    second->addWidget(exportButton(this, "Button58", DBGridEh13));
    second->addWidget(printButton(this, "Button59", DBGridEh13));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(DBGridEh13, 1);

    connect(search, &QPushButton::clicked, this, &AdjustmentsPage::ReadyBankTZList);
    connect(chkTZDate, &QCheckBox::clicked, this, &AdjustmentsPage::ReadyBankTZList);
    // cmbCWJB->lineEdit() is non-null only when the combo box is editable, so Enter in the handler
    // field runs the query only in that case.
    for (QLineEdit* edit : {EditTZBillID, EditBankName, cmbCWJB->lineEdit()})
        connect(edit, &QLineEdit::returnPressed, this, &AdjustmentsPage::ReadyBankTZList);
    connect(SpeedButton22, &QToolButton::clicked, this, &AdjustmentsPage::pickAccount);
    // Double-clicking the account field opens the same picker as SpeedButton22.
    onDoubleClick(EditBankName, [this] { pickAccount(); });
    connect(add, &QPushButton::clicked, this, &AdjustmentsPage::addAdjustment);
    connect(view, &QPushButton::clicked, this, &AdjustmentsPage::viewAdjustment);
    connect(DBGridEh13, &ListGrid::rowActivated, this, &AdjustmentsPage::viewAdjustment);
}

void AdjustmentsPage::presetFilters(const QDate& today) {
    // Only the dates take the defaults; the date checkbox, the text fields and the handler keep
    // whatever they hold.
    const AdjustmentFilter defaults = AdjustmentFilter::defaults(today);
    dtTZStart->setDate(defaults.start);
    dtTZEnd->setDate(defaults.end);
}

AdjustmentFilter AdjustmentsPage::filter() const {
    AdjustmentFilter f;
    f.byDate = chkTZDate->isChecked();
    f.start = dtTZStart->date();
    f.end = dtTZEnd->date();
    // Text filters are trimmed, so spaces typed around a bill id, account or handler are not part
    // of the filter.
    f.billId = EditTZBillID->text().trimmed();
    f.account = EditBankName->text().trimmed();
    f.handler = cmbCWJB->currentText().trimmed();
    return f;
}

void AdjustmentsPage::ReadyBankTZList() {
    GridRows rows;
    queryAdjustments(DM().db(), filter(), rows);
    DBGridEh13->setRows(std::move(rows));
}

void AdjustmentsPage::pickAccount() {
    // The picked id is not kept: only the name goes into the filter field, and no query runs until
    // the operator asks.
    qint64 id = -1;
    QString name;
    // The pick fills the filter; the operator runs the query.
    if (SelectABank(this, &id, &name))
        EditBankName->setText(name);
}

void AdjustmentsPage::addAdjustment() {
    // -1 asks the editor for a new adjustment; the list reloads only when the editor returns true.
    if (EditABankTZ(this, -1))
        ReadyBankTZList();
}

void AdjustmentsPage::viewAdjustment() {
    // Without a current row there is nothing to open; otherwise the row's ID column picks the
    // adjustment. Activating a row in the grid leads here too.
    if (DBGridEh13->currentSourceRow() < 0)
        return;
    if (EditABankTZ(this, DBGridEh13->currentValue(QStringLiteral("ID")).toLongLong()))
        ReadyBankTZList();
}

JournalPage::JournalPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JournalPage"));
    EditClientXJDetail = namedEdit(this, QStringLiteral("EditClientXJDetail"));
    EditBillIDXJDetail = namedEdit(this, QStringLiteral("EditBillIDXJDetail"));
    dtStartXJDetail = namedDateEdit(this, QStringLiteral("dtStartXJDetail"));
    dtEndXJDetail = namedDateEdit(this, QStringLiteral("dtEndXJDetail"));
    DBGridEh15 = ledgerGrid(this, journalColumns(), 15, "现金对帐");
    DBGridEh15->view()->setToolTip(QStringLiteral("鼠标双击编辑/查看合同资料"));

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    first->addWidget(EditClientXJDetail, 1);
    first->addWidget(new QLabel(QStringLiteral("单号"), this));
    first->addWidget(EditBillIDXJDetail, 1);
    first->addWidget(new QLabel(QStringLiteral("发生期间在"), this));
    first->addWidget(dtStartXJDetail);
    first->addWidget(new QLabel(QStringLiteral("~"), this));
    first->addWidget(dtEndXJDetail);
    const QList<QPushButton*> shortcuts = periodShortcuts(
        first, dtStartXJDetail, dtEndXJDetail, NearMonth::Ahead, [this] { ReadyXJDetail(); },
        {QStringLiteral("SpeedButton32"), QStringLiteral("SpeedButton34"),
         QStringLiteral("SpeedButton35")});
    // The month shortcut is kept so showThisMonth can press it later; index 1 is the button
    // periodShortcuts sets down.
    thisMonth_ = shortcuts[1];
    QPushButton* search =
        namedButton(this, QStringLiteral("cmdQueryXJDetail"), QStringLiteral("查询(&Q)"));
    first->addWidget(search);
    first->addWidget(exportButton(this, "Button76", DBGridEh15));
    first->addWidget(printButton(this, "Button77", DBGridEh15));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(first);
    layout->addWidget(DBGridEh15, 1);

    connect(search, &QPushButton::clicked, this, &JournalPage::ReadyXJDetail);
    // Enter in either text field runs the same query as the search button; the dates are read only
    // at that moment.
    for (QLineEdit* edit : {EditClientXJDetail, EditBillIDXJDetail})
        connect(edit, &QLineEdit::returnPressed, this, &JournalPage::ReadyXJDetail);
}

JournalFilter JournalPage::filter() const {
    return {EditClientXJDetail->text().trimmed(), EditBillIDXJDetail->text().trimmed(),
            dtStartXJDetail->date(), dtEndXJDetail->date()};
}

void JournalPage::ReadyXJDetail() {
    GridRows rows;
    const bool ok = queryJournal(DM().db(), filter(), rows);
    // The grid takes the rows before the error message appears, so on failure it shows whatever
    // queryJournal left in rows, not the previous result.
    DBGridEh15->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, QStringLiteral("读取数据库发生错误！"), PromptService::Icon::Error);
}

void JournalPage::showThisMonth() {
    // click() checks the button and emits clicked as an operator's press would, which setChecked
    // alone does not do.
    thisMonth_->click();
}

}  // namespace kelvane
