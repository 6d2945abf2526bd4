/*
 * Builds a filter page for repayments received and keeps its grid in step with the filters. Each
 * date shortcut, combo choice, Enter in a text field and the query button end in runQuery, which
 * reads the widgets through filter() and replaces the grid's rows with what queryRepaymentDetails
 * finds. The owner fills the handler and agent lists through setPickLists and presets the dates.
 * The first showFirstTime runs the query. Picking a client fills the name and queries again, and
 * activating a row opens its MainID through OpenDKEdit.
 */
#include "workbench/repayment_details_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "loans/loan_editor.h"
#include "parties/client_list.h"

namespace kelvane {

RepaymentDetailsPage::RepaymentDetailsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RepaymentDetailsPage"));
    dtGHStart = namedDateEdit(this, QStringLiteral("dtGHStart"));
    dtGHEnd = namedDateEdit(this, QStringLiteral("dtGHEnd"));
    EditClientName6 = namedEdit(this, QStringLiteral("EditClientName6"));
    SpeedButton14 = speedButton(this, QStringLiteral("SpeedButton14"));
    cmbYWJB6 = namedComboBox(this, QStringLiteral("cmbYWJB6"), {}, true);
    cmbDLR6 = namedComboBox(this, QStringLiteral("cmbDLR6"), {}, true);
    // No index is set, so the state starts at the first item (index 0) once the items are added.
    cmbGHStu = namedComboBox(
        this, QStringLiteral("cmbGHStu"),
        {QStringLiteral("全部归还"), QStringLiteral("部分归还"), QStringLiteral("全部有归还")});
    QPushButton* query = namedButton(this, QStringLiteral("Button39"), QStringLiteral("查询(&Q)"));

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("还款时间在"), this));
    first->addWidget(dtGHStart);
    first->addWidget(new QLabel(QStringLiteral("~"), this));
    first->addWidget(dtGHEnd);
    // Back makes the shortcuts cover periods up to today. Each one sets both dates and then runs
    // the query, and the buttons keep the names addDateShortcuts gives them.
    addDateShortcuts(first, dtGHStart, dtGHEnd, NearMonth::Back, [this] { runQuery(); });
    first->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    first->addWidget(EditClientName6, 1);
    first->addWidget(SpeedButton14);
    first->addWidget(query);
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("业务经办"), this));
    second->addWidget(cmbYWJB6, 1);
    second->addWidget(new QLabel(QStringLiteral("代理人"), this));
    second->addWidget(cmbDLR6, 1);
    second->addWidget(new QLabel(QStringLiteral("回款状态"), this));
    second->addWidget(cmbGHStu);
    QPushButton* excel = namedButton(this, QStringLiteral("Button40"), QStringLiteral("发送Excel"));
    QPushButton* print = namedButton(this, QStringLiteral("Button41"), QStringLiteral("打印列表"));
    second->addWidget(excel);
    second->addWidget(print);
    second->addStretch();

    ListGrid::Options options;
    options.number = 8;
    options.title = QStringLiteral("回款明细");
    DBGridEh8 = new ListGrid(repaymentDetailsColumns(), options, this);
    DBGridEh8->addListMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(DBGridEh8, 1);

    connect(query, &QPushButton::clicked, this, &RepaymentDetailsPage::runQuery);
    connect(excel, &QPushButton::clicked, DBGridEh8, &ListGrid::exportToSpreadsheet);
    connect(print, &QPushButton::clicked, DBGridEh8, &ListGrid::printPreview);
    // Only user choices emit activated, so filling the pick lists in setPickLists does not query.
    for (QComboBox* box : {cmbYWJB6, cmbDLR6, cmbGHStu})
        connect(box, &QComboBox::activated, this, &RepaymentDetailsPage::runQuery);
    // The two combos are built editable, so typing a handler or agent and pressing Enter queries
    // without choosing from the list.
    for (QLineEdit* edit : {EditClientName6, cmbYWJB6->lineEdit(), cmbDLR6->lineEdit()})
        connect(edit, &QLineEdit::returnPressed, this, &RepaymentDetailsPage::runQuery);
    connect(SpeedButton14, &QToolButton::clicked, this, &RepaymentDetailsPage::pickClient);
    onDoubleClick(EditClientName6, [this] { pickClient(); });
    connect(DBGridEh8, &ListGrid::rowActivated, this, &RepaymentDetailsPage::openCurrent);
}

// The range covers the 30 days up to today inclusive, and no query runs here.
void RepaymentDetailsPage::presetRange(const QDate& today) {
    dtGHStart->setDate(today.addDays(-30));
    dtGHEnd->setDate(today);
}

void RepaymentDetailsPage::setPickLists(const QStringList& handlers, const QStringList& agents) {
    replacePickList(cmbYWJB6, handlers);
    replacePickList(cmbDLR6, agents);
}

// The state is the combo's index, so the item order must match what RepaymentDetailsFilter
// expects.
RepaymentDetailsFilter RepaymentDetailsPage::filter() const {
    RepaymentDetailsFilter f;
    f.start = dtGHStart->date();
    f.end = dtGHEnd->date();
    f.clientName = EditClientName6->text().trimmed();
    f.handler = cmbYWJB6->currentText().trimmed();
    f.agent = cmbDLR6->currentText().trimmed();
    f.state = cmbGHStu->currentIndex();
    return f;
}

void RepaymentDetailsPage::runQuery() {
    GridRows rows;
    // The rows start empty, so an error clears the grid rather than keeping stale rows.
    queryRepaymentDetails(DM().db(), filter(), rows);
    DBGridEh8->setRows(std::move(rows));
}

void RepaymentDetailsPage::showFirstTime() {
    // std::exchange returns the old flag while storing true, so only the first call queries.
    if (!std::exchange(shown_, true))
        runQuery();
}

void RepaymentDetailsPage::pickClient() {
    // A cancelled pick leaves the name and the list unchanged.
    if (const auto picked = SelectAClient(this, true)) {
        EditClientName6->setText(picked->name);
        runQuery();
    }
}

void RepaymentDetailsPage::openCurrent() {
    // Nothing opens without a current row.
    if (DBGridEh8->currentSourceRow() >= 0)
        OpenDKEdit(this, DBGridEh8->currentValue(QStringLiteral("MainID")).toLongLong());
}

}  // namespace kelvane
