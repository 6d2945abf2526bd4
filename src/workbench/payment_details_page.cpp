/*
 * Builds a filter page for payments with a grid below it and keeps the grid in step with the
 * filters. Each filter widget, date shortcut and the query button end in runQuery, which reads
 * every widget through filter(), passes it to queryPaymentDetails and hands the rows to the grid.
 * Nothing is queried while the page is built. The owner presets the dates and the handler list,
 * and showFirstTime runs the first query. Picking a lender fills the name and queries again, and
 * activating a row opens its MainID through EditARZ.
 */
#include "workbench/payment_details_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "financing/financing_editor.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"

namespace kelvane {

PaymentDetailsPage::PaymentDetailsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaymentDetailsPage"));
    dtStartZFMX = namedDateEdit(this, QStringLiteral("dtStartZFMX"));
    dtEndZFMX = namedDateEdit(this, QStringLiteral("dtEndZFMX"));
    EditClientName7RZ = namedEdit(this, QStringLiteral("EditClientName7RZ"));
    SpeedButton18 = speedButton(this, QStringLiteral("SpeedButton18"));
    cmbYWJB7 = namedComboBox(this, QStringLiteral("cmbYWJB7"), {}, true);
    cmbPayStu = namedComboBox(
        this, QStringLiteral("cmbPayStu"),
        {QStringLiteral("全部归还"), QStringLiteral("部分归还"), QStringLiteral("全部有归还")});
    // filter() passes this combo's index as the state, so the order of the three items must match
    // the values of PaymentDetailsFilter.
    cmbPayStu->setCurrentIndex(PaymentDetailsFilter::AnyPaid);
    QPushButton* query = namedButton(this, QStringLiteral("Button42"), QStringLiteral("查询(&Q)"));

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("付款时间在"), this));
    first->addWidget(dtStartZFMX);
    first->addWidget(new QLabel(QStringLiteral("~"), this));
    first->addWidget(dtEndZFMX);
    // The shortcuts set both date edits and then run the query; they are renamed in order from
    // SpeedButton19, so a third shortcut becomes SpeedButton21.
    const QList<QPushButton*> shortcuts =
        addDateShortcuts(first, dtStartZFMX, dtEndZFMX, NearMonth::Back, [this] { runQuery(); });
    for (int i = 0; i < shortcuts.size(); ++i)
        shortcuts[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(19 + i));
    first->addWidget(new QLabel(QStringLiteral("出借人"), this));
    first->addWidget(EditClientName7RZ, 1);
    first->addWidget(SpeedButton18);
    first->addWidget(query);
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("业务经办"), this));
    second->addWidget(cmbYWJB7, 1);
    second->addWidget(new QLabel(QStringLiteral("回款状态"), this));
    second->addWidget(cmbPayStu);
    QPushButton* excel = namedButton(this, QStringLiteral("Button43"), QStringLiteral("发送Excel"));
    QPushButton* print = namedButton(this, QStringLiteral("Button44"), QStringLiteral("打印列表"));
    second->addWidget(excel);
    second->addWidget(print);
    second->addStretch();

    ListGrid::Options options;
    options.number = 9;
    options.title = QStringLiteral("支付明细");
    DBGridEh9 = new ListGrid(paymentDetailsColumns(), options, this);
    DBGridEh9->addListMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(DBGridEh9, 1);

    connect(query, &QPushButton::clicked, this, &PaymentDetailsPage::runQuery);
    connect(excel, &QPushButton::clicked, DBGridEh9, &ListGrid::exportToSpreadsheet);
    connect(print, &QPushButton::clicked, DBGridEh9, &ListGrid::printPreview);
    // activated is emitted only on a user's choice, so setHandlers and programmatic index changes
    // do not start a query.
    for (QComboBox* box : {cmbYWJB7, cmbPayStu})
        connect(box, &QComboBox::activated, this, &PaymentDetailsPage::runQuery);
    connect(EditClientName7RZ, &QLineEdit::returnPressed, this, &PaymentDetailsPage::runQuery);
    // Only cmbYWJB7 is built editable, so only it has a line edit to watch; cmbPayStu gets Enter
    // through onEnterKey instead.
    connect(cmbYWJB7->lineEdit(), &QLineEdit::returnPressed, this, &PaymentDetailsPage::runQuery);
    onEnterKey(cmbPayStu, [this] { runQuery(); });
    connect(SpeedButton18, &QToolButton::clicked, this, &PaymentDetailsPage::pickLender);
    onDoubleClick(EditClientName7RZ, [this] { pickLender(); });
    connect(DBGridEh9, &ListGrid::rowActivated, this, &PaymentDetailsPage::openCurrent);
}

// The range covers the 30 days up to today inclusive. Only the dates are set; no query runs.
void PaymentDetailsPage::presetRange(const QDate& today) {
    dtStartZFMX->setDate(today.addDays(-30));
    dtEndZFMX->setDate(today);
}

void PaymentDetailsPage::setHandlers(const QStringList& handlers) {
    replacePickList(cmbYWJB7, handlers);
}

// The text fields are trimmed, so a name of only spaces becomes empty.
PaymentDetailsFilter PaymentDetailsPage::filter() const {
    PaymentDetailsFilter f;
    f.start = dtStartZFMX->date();
    f.end = dtEndZFMX->date();
    f.lender = EditClientName7RZ->text().trimmed();
    f.handler = cmbYWJB7->currentText().trimmed();
    f.state = cmbPayStu->currentIndex();
    return f;
}

void PaymentDetailsPage::runQuery() {
    GridRows rows;
    // The rows start empty, so a failed query still replaces the grid's old rows with an empty
    // list.
    queryPaymentDetails(DM().db(), filter(), rows);
    DBGridEh9->setRows(std::move(rows));
}

void PaymentDetailsPage::showFirstTime() {
    // std::exchange stores true and returns the old flag, so only the first call queries; later
    // calls keep whatever the user last ran.
    if (!std::exchange(shown_, true))
        runQuery();
}

void PaymentDetailsPage::pickLender() {
    // A cancelled pick leaves the name and the list as they were.
    if (const auto picked = SelectAProvider(this)) {
        EditClientName7RZ->setText(picked->name);
        runQuery();
    }
}

void PaymentDetailsPage::openCurrent() {
    // Without a current row there is no MainID to read, so nothing opens.
    if (DBGridEh9->currentSourceRow() >= 0)
        EditARZ(this, DBGridEh9->currentValue(QStringLiteral("MainID")).toLongLong());
}

}  // namespace kelvane
