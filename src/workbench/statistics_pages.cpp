/*
 * Builds the statistics report pages. Each page lays out its inputs above a ListGrid and wires the
 * shared compute, Excel and print buttons. In runQuery each page reads its inputs, calls the
 * matching query function and hands the rows to the grid. One class serves both daily reports and
 * picks widget names, columns and the party column by kind. The fund and daily pages show a read
 * error on failure, while the profit and commission pages ignore the result. Commission rows open
 * their financing for editing and recompute afterwards.
 */
#include "workbench/statistics_pages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "financing/financing_editor.h"
#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "guidance/comparison_chart.h"
#include "workbench/statistics/fund_daily_report.h"
#include "workbench/statistics/profit_analysis.h"

namespace kelvane {

namespace {

// Shown only by the pages that check their query's result: the daily reports and the fund report.
const QString kReadFailed = QStringLiteral("读取数据库发生错误！");

// The grid gets its list menu at once; as the callers pass them, sortable is on only for the daily
// reports and clearFilterOnQuery only for the commission table.
ListGrid* reportGrid(QWidget* parent, QVector<GridColumn> columns, int number, const char* title,
                     bool sortable, bool clearFilterOnQuery) {
    ListGrid::Options options;
    options.number = number;
    options.title = QString::fromUtf8(title);
    options.sortable = sortable;
    options.clearFilterOnQuery = clearFilterOnQuery;
    auto* grid = new ListGrid(std::move(columns), options, parent);
    grid->addListMenu();
    return grid;
}

// A stretch factor of 1 gives the grid all the height the inputs leave free.
QVBoxLayout* pageLayout(QWidget* page, QLayout* inputs, ListGrid* grid) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(inputs);
    layout->addWidget(grid, 1);
    return layout;
}

}  // namespace

void StatisticsReportPage::addActions(QBoxLayout* row, const QString& computeName, ListGrid* list) {
    QPushButton* compute = namedButton(this, computeName, QStringLiteral("统计(&C)"));
    QPushButton* excel = namedButton(this, QString(), QStringLiteral("发送Excel"));
    QPushButton* print = namedButton(this, QString(), QStringLiteral("打印列表"));
    row->addWidget(compute);
    row->addWidget(excel);
    row->addWidget(print);
    // The lambda calls the virtual runQuery, so the concrete page's query runs. Only the compute
    // button gets an object name; export and print go straight to the grid.
    connect(compute, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(excel, &QPushButton::clicked, list, &ListGrid::exportToSpreadsheet);
    connect(print, &QPushButton::clicked, list, &ListGrid::printPreview);
}

DailyReportPage::DailyReportPage(Kind kind, QWidget* parent)
    : StatisticsReportPage(parent), kind_(kind) {
    // The kind picks object names, captions, columns and grid number (5 or 6), so the two daily
    // pages keep distinct widget names.
    const bool loans = kind == Loans;
    setObjectName(loans ? QStringLiteral("LoanDailyReportPage")
                        : QStringLiteral("FinancingDailyReportPage"));
    reference_ = namedDateEdit(this, loans ? QStringLiteral("dtDKJZ") : QStringLiteral("dtCJJZ"));
    party_ = namedEdit(
        this, loans ? QStringLiteral("EditDKRBClientName") : QStringLiteral("EditCJRBClientName"));
    grid_ = loans ? reportGrid(this, loanDailyReportColumns(), 5, "贷款日报", true, false)
                  : reportGrid(this, financingDailyReportColumns(), 6, "拆借日报", true, false);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("到期基准时间"), this));
    row->addWidget(reference_);
    row->addWidget(new QLabel(loans ? QStringLiteral("客户名称") : QStringLiteral("出借人"), this));
    row->addWidget(party_, 1);
    addActions(row, loans ? QStringLiteral("Button28") : QStringLiteral("Button29"), grid_);
    QPushButton* detail =
        namedButton(this, loans ? QStringLiteral("Button34") : QStringLiteral("Button35"),
                    QStringLiteral("查看明细"));
    QPushButton* chart =
        namedButton(this, loans ? QStringLiteral("Button47") : QStringLiteral("Button48"),
                    QStringLiteral("图表分析"));
    row->addWidget(detail);
    row->addWidget(chart);
    pageLayout(this, row, grid_);

    // Return in the party field recomputes at once; the detail button and activating a row both
    // lead to showDetail.
    connect(party_, &QLineEdit::returnPressed, this, &DailyReportPage::runQuery);
    connect(detail, &QPushButton::clicked, this, &DailyReportPage::showDetail);
    connect(grid_, &ListGrid::rowActivated, this, &DailyReportPage::showDetail);
    connect(chart, &QPushButton::clicked, this, &DailyReportPage::showChart);
}

void DailyReportPage::presetDates(const QDate& today) {
    reference_->setDate(today);
}

DailyReportInput DailyReportPage::input() const {
    // The party text is trimmed before it reaches the query.
    return {reference_->date(), party_->text().trimmed()};
}

void DailyReportPage::runQuery() {
    GridRows rows;
    const bool ok = kind_ == Loans ? queryLoanDailyReport(DM().db(), input(), rows)
                                   : queryFinancingDailyReport(DM().db(), input(), rows);
    // The grid takes the rows before any error prompt, so a failed query still replaces what was
    // shown.
    grid_->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, kReadFailed, PromptService::Icon::Error);
}

void DailyReportPage::showDetail() {
    // With no current row nothing is emitted. The party comes from Name for loans and ClientName
    // for financings, the same column passed to the chart.
    if (grid_->currentSourceRow() < 0)
        return;
    Q_EMIT detailRequested(
        grid_->currentValue(kind_ == Loans ? QStringLiteral("Name") : QStringLiteral("ClientName"))
            .toString());
}

void DailyReportPage::showChart() {
    const bool loans = kind_ == Loans;
    // The chart is built from the grid's model rather than from a new query.
    OpenMapAuto(this, loans ? QStringLiteral("贷款分析") : QStringLiteral("融资分析"),
                loans ? QStringLiteral("Name") : QStringLiteral("ClientName"),
                dailyReportChartMeasures(), ChartKind::Bar, grid_->model());
}

FundReportPage::FundReportPage(QWidget* parent) : StatisticsReportPage(parent) {
    setObjectName(QStringLiteral("FundReportPage"));
    dtZJRB = namedDateEdit(this, QStringLiteral("dtZJRB"));
    // Not sortable, so the eighteen rows keep DataType order along with their sections.
    DBGridEh7 = reportGrid(this, fundDailyReportColumns(), 7, "资金日报", false, false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("到期基准时间"), this));
    row->addWidget(dtZJRB);
    addActions(row, QStringLiteral("Button31"), DBGridEh7);
    // The stretch keeps the date and the buttons packed to the left.
    row->addStretch();
    pageLayout(this, row, DBGridEh7);
}

void FundReportPage::presetDates(const QDate& today) {
    dtZJRB->setDate(today);
}

void FundReportPage::runQuery() {
    GridRows rows;
    const bool ok = queryFundDailyReport(DM().db(), dtZJRB->date(), rows);
    DBGridEh7->setRows(std::move(rows));
    if (!ok)
        prompts().message(this, kReadFailed, PromptService::Icon::Error);
}

ProfitPage::ProfitPage(QWidget* parent) : StatisticsReportPage(parent) {
    setObjectName(QStringLiteral("ProfitPage"));
    dtLRStart = namedDateEdit(this, QStringLiteral("dtLRStart"));
    dtLREnd = namedDateEdit(this, QStringLiteral("dtLREnd"));
    DBGridEh10 = reportGrid(this, profitAnalysisColumns(), 10, "利润分析", false, false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("利润分析期间"), this));
    row->addWidget(dtLRStart);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(dtLREnd);
    addActions(row, QStringLiteral("Button49"), DBGridEh10);
    row->addStretch();
    pageLayout(this, row, DBGridEh10);
}

void ProfitPage::presetDates(const QDate& today) {
    // Defaults to the last thirty days: the start is 30 days before today and the end is today.
    dtLRStart->setDate(today.addDays(-30));
    dtLREnd->setDate(today);
}

void ProfitPage::runQuery() {
    // Errors leave the list empty.
    GridRows rows;
    // The result is ignored, so this page never shows the read-error prompt.
    queryProfitAnalysis(DM().db(), dtLRStart->date(), dtLREnd->date(), rows);
    DBGridEh10->setRows(std::move(rows));
}

CommissionPage::CommissionPage(QWidget* parent) : StatisticsReportPage(parent) {
    setObjectName(QStringLiteral("CommissionPage"));
    dtTCStart = namedDateEdit(this, QStringLiteral("dtTCStart"));
    dtTCEnd = namedDateEdit(this, QStringLiteral("dtTCEnd"));
    // The handler and project boxes are editable for free text; the calculation style box offers a
    // fixed choice of two.
    cmbYWJBTC = namedComboBox(this, QStringLiteral("cmbYWJBTC"), {}, true);
    cmbTZDirectTC = namedComboBox(this, QStringLiteral("cmbTZDirectTC"), {}, true);
    cmbCalcStyle = namedComboBox(this, QStringLiteral("cmbCalcStyle"),
                                 {QStringLiteral("=利息*比例"), QStringLiteral("=本金*比例")});
    DBGridEh14 = reportGrid(this, commissionColumns(), 14, "融资提成计算表", false, true);

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("提成计算期间"), this));
    first->addWidget(dtTCStart);
    first->addWidget(new QLabel(QStringLiteral("至"), this));
    first->addWidget(dtTCEnd);
    first->addWidget(new QLabel(QStringLiteral("计算方式"), this));
    first->addWidget(cmbCalcStyle);
    addActions(first, QStringLiteral("Button70"), DBGridEh14);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("业务经办"), this));
    second->addWidget(cmbYWJBTC, 1);
    second->addWidget(new QLabel(QStringLiteral("投资项目"), this));
    second->addWidget(cmbTZDirectTC, 1);
    auto* inputs = new QVBoxLayout;
    inputs->addLayout(first);
    inputs->addLayout(second);
    pageLayout(this, inputs, DBGridEh14);

    // Choosing an entry in any of the three boxes recomputes.
    for (QComboBox* box : {cmbYWJBTC, cmbTZDirectTC, cmbCalcStyle})
        connect(box, &QComboBox::activated, this, &CommissionPage::runQuery);
    // Only editable boxes have a lineEdit; cmbCalcStyle has none, so Enter on it goes through
    // onEnterKey instead.
    for (QComboBox* box : {cmbYWJBTC, cmbTZDirectTC})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &CommissionPage::runQuery);
    onEnterKey(cmbCalcStyle, [this] { runQuery(); });
    connect(DBGridEh14, &ListGrid::rowActivated, this, &CommissionPage::openCurrent);
}

void CommissionPage::presetDates(const QDate& today) {
    // Both dates come from CommissionInput::defaults, so this page keeps no defaults of its own.
    const CommissionInput defaults = CommissionInput::defaults(today);
    dtTCStart->setDate(defaults.start);
    dtTCEnd->setDate(defaults.end);
}

void CommissionPage::setPickLists(const QStringList& handlers, const QStringList& projects) {
    // Replaces the choices of the handler and project boxes with the lists given.
    replacePickList(cmbYWJBTC, handlers);
    replacePickList(cmbTZDirectTC, projects);
}

CommissionInput CommissionPage::input() const {
    CommissionInput input;
    input.start = dtTCStart->date();
    input.end = dtTCEnd->date();
    input.handler = cmbYWJBTC->currentText().trimmed();
    input.project = cmbTZDirectTC->currentText().trimmed();
    // Index 1 selects the principal method; index 0, and -1 when nothing is selected, fall back to
    // interest.
    input.method = cmbCalcStyle->currentIndex() == 1 ? CommissionInput::OfPrincipal
                                                     : CommissionInput::OfInterest;
    return input;
}

void CommissionPage::runQuery() {
    // Errors leave the list empty.
    GridRows rows;
    queryCommissionTable(DM().db(), input(), rows);
    DBGridEh14->setRows(std::move(rows));
}

void CommissionPage::openCurrent() {
    if (DBGridEh14->currentSourceRow() < 0)
        return;
    // Opens the financing by the row's ID and recomputes the table only when EditARZ returns true.
    if (EditARZ(this, DBGridEh14->currentValue(QStringLiteral("ID")).toLongLong()))
        runQuery();
}

}  // namespace kelvane
