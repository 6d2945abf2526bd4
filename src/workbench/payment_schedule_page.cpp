/*
 * Lists scheduled payments to lenders for a date range and acts on the chosen lines. The
 * constructor builds two filter rows, a multi-select grid and an action row, and every filter
 * change ends in runQuery, which rebuilds the grid from filter(). Single confirmation (PayARZ) and
 * batch confirmation (confirmScheduledPayments) query again after they succeed. An account change
 * instead writes the stored account into the current grid row. showFirstTime clicks a date
 * shortcut, so the first query also sets the range.
 */
#include "workbench/payment_schedule_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "financing/financing_editor.h"
#include "financing/lender_editor.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "ledger/remittance_account_dialog.h"

namespace kelvane {

PaymentSchedulePage::PaymentSchedulePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaymentSchedulePage"));
    dtCKStartRZ = namedDateEdit(this, QStringLiteral("dtCKStartRZ"));
    dtCKEndRZ = namedDateEdit(this, QStringLiteral("dtCKEndRZ"));
    chkIncludeOldRZ = new QCheckBox(QStringLiteral("包含起始日期之前未支付记录"), this);
    chkIncludeOldRZ->setObjectName(QStringLiteral("chkIncludeOldRZ"));
    EditClientName1RZ = namedEdit(this, QStringLiteral("EditClientName1RZ"));
    SpeedButton7 = speedButton(this, QStringLiteral("SpeedButton7"));
    cmbTZDirectRCB = namedComboBox(this, QStringLiteral("cmbTZDirectRCB"), {}, true);
    QPushButton* query = namedButton(this, QStringLiteral("Button20"), QStringLiteral("查询(&Q)"));

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("约定付款时间在"), this));
    first->addWidget(dtCKStartRZ);
    first->addWidget(new QLabel(QStringLiteral("~"), this));
    first->addWidget(dtCKEndRZ);
    const QList<QPushButton*> shortcuts =
        addDateShortcuts(first, dtCKStartRZ, dtCKEndRZ, NearMonth::Ahead, [this] { runQuery(); });
    for (int i = 0; i < shortcuts.size(); ++i)
        shortcuts[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(11 + i));
    // The second shortcut is kept so that showFirstTime can click it; at least two shortcuts must
    // exist.
    thisMonth_ = shortcuts[1];
    first->addWidget(chkIncludeOldRZ);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("出借人"), this));
    second->addWidget(EditClientName1RZ, 1);
    second->addWidget(SpeedButton7);
    second->addWidget(new QLabel(QStringLiteral("投资项目"), this));
    second->addWidget(cmbTZDirectRCB, 1);
    second->addWidget(query);

    ListGrid::Options options;
    options.number = 4;
    options.title = QStringLiteral("利息支付日程表");
    // Multi-select lets chosenRows collect several lines for the batch confirmation.
    options.multiSelect = true;
    DBGridEh4 = new ListGrid(paymentScheduleColumns(), options, this);
    DBGridEh4->addListMenu();

    auto* actions = new QHBoxLayout;
    actions->setObjectName(QStringLiteral("Panel9"));
    // Each entry pairs an object name and a UTF-8 caption with a member function, and connect
    // calls that member on this page when the button is clicked.
    const struct {
        const char* name;
        const char* caption;
        void (PaymentSchedulePage::*run)();
    } buttons[] = {{"Button23", "支付确认", &PaymentSchedulePage::payCurrent},
                   {"Button67", "调整汇款帐号", &PaymentSchedulePage::changeAccount},
                   {"Button68", "出借人资料", &PaymentSchedulePage::showLender},
                   {"Button69", "批量支付确认", &PaymentSchedulePage::confirmChosen}};
    for (const auto& b : buttons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.run);
        actions->addWidget(button);
    }
    QPushButton* excel = namedButton(this, QStringLiteral("Button21"), QStringLiteral("发送Excel"));
    connect(excel, &QPushButton::clicked, DBGridEh4, &ListGrid::exportToSpreadsheet);
    QPushButton* print = namedButton(this, QStringLiteral("Button22"), QStringLiteral("打印列表"));
    connect(print, &QPushButton::clicked, DBGridEh4, &ListGrid::printPreview);
    actions->addWidget(excel);
    actions->addWidget(print);
    actions->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(DBGridEh4, 1);
    layout->addLayout(actions);

    connect(query, &QPushButton::clicked, this, &PaymentSchedulePage::runQuery);
    // clicked fires only on a user's toggle, unlike toggled, so setting the box in code does not
    // query.
    connect(chkIncludeOldRZ, &QCheckBox::clicked, this, &PaymentSchedulePage::runQuery);
    connect(cmbTZDirectRCB, &QComboBox::activated, this, &PaymentSchedulePage::runQuery);
    for (QLineEdit* edit : {EditClientName1RZ, cmbTZDirectRCB->lineEdit()})
        connect(edit, &QLineEdit::returnPressed, this, &PaymentSchedulePage::runQuery);
    connect(SpeedButton7, &QToolButton::clicked, this, &PaymentSchedulePage::pickLender);
    onDoubleClick(EditClientName1RZ, [this] { pickLender(); });
    // Activating a row confirms its payment, the same as the first action button.
    connect(DBGridEh4, &ListGrid::rowActivated, this, &PaymentSchedulePage::payCurrent);
}

// The range runs from today to ten days ahead and no query runs here.
void PaymentSchedulePage::presetRange(const QDate& today) {
    dtCKStartRZ->setDate(today);
    dtCKEndRZ->setDate(today.addDays(10));
}

void PaymentSchedulePage::setProjects(const QStringList& projects) {
    replacePickList(cmbTZDirectRCB, projects);
}

PaymentScheduleFilter PaymentSchedulePage::filter() const {
    PaymentScheduleFilter f;
    f.start = dtCKStartRZ->date();
    f.end = dtCKEndRZ->date();
    f.includeOld = chkIncludeOldRZ->isChecked();
    f.lender = EditClientName1RZ->text().trimmed();
    f.project = cmbTZDirectRCB->currentText().trimmed();
    return f;
}

void PaymentSchedulePage::runQuery() {
    GridRows rows;
    queryPaymentSchedule(DM().db(), filter(), rows);
    DBGridEh4->setRows(std::move(rows));
}

void PaymentSchedulePage::showFirstTime() {
    // The first call clicks the kept shortcut, which sets its range and runs the query; later
    // calls do nothing.
    if (!std::exchange(shown_, true))
        thisMonth_->click();
}

void PaymentSchedulePage::pickLender() {
    if (const auto picked = SelectAProvider(this)) {
        EditClientName1RZ->setText(picked->name);
        runQuery();
    }
}

void PaymentSchedulePage::payCurrent() {
    // With no current row there is no MainID to pay.
    if (DBGridEh4->currentSourceRow() < 0)
        return;
    // The list is read again only when PayARZ reports a change.
    if (PayARZ(this, DBGridEh4->currentValue(QStringLiteral("MainID")).toLongLong()))
        runQuery();
}

void PaymentSchedulePage::changeAccount() {
    // The source row is taken before the dialog opens, and the same row receives the new account
    // once the dialog reports success.
    const int row = DBGridEh4->currentSourceRow();
    if (row < 0)
        return;
    CounterpartAccount account;
    // The line's ID and its ClientID go to the dialog, and a cancelled or failed change leaves the
    // row untouched.
    if (!ChangeRemittanceAccount(this, DBGridEh4->currentValue(QStringLiteral("ID")).toLongLong(),
                                 DBGridEh4->currentValue(QStringLiteral("ClientID")).toLongLong(),
                                 &account))
        return;
    // The row shows the stored account without the list being read again.
    DBGridEh4->model()->setValue(row, QStringLiteral("Bank"), account.bankName);
    DBGridEh4->model()->setValue(row, QStringLiteral("KHR"), account.holder);
    DBGridEh4->model()->setValue(row, QStringLiteral("BankNo"), account.bankNo);
}

void PaymentSchedulePage::showLender() {
    if (DBGridEh4->currentSourceRow() >= 0)
        ViewAProvider(this, DBGridEh4->currentValue(QStringLiteral("ClientID")).toLongLong());
}

QVector<ScheduledPayment> PaymentSchedulePage::chosenRows() const {
    // With no selection the current row is used; with neither, the result is empty.
    QList<int> rows = DBGridEh4->selectedSourceRows();
    if (rows.isEmpty() && DBGridEh4->currentSourceRow() >= 0)
        rows << DBGridEh4->currentSourceRow();
    const ListGridModel* m = DBGridEh4->model();
    QVector<ScheduledPayment> chosen;
    for (int r : rows)
        chosen << ScheduledPayment{m->value(r, QStringLiteral("ID")).toLongLong(),
                                   m->value(r, QStringLiteral("MainID")).toLongLong(),
                                   m->value(r, QStringLiteral("BillID")).toString(),
                                   m->value(r, QStringLiteral("Clientname")).toString(),
                                   dateFromSql(m->value(r, QStringLiteral("YDDate")))};
    return chosen;
}

void PaymentSchedulePage::confirmChosen() {
    // The batch runs only after the user answers yes to the warning question.
    if (!prompts().question(this, kBatchPaymentQuestion, PromptService::Icon::Warning))
        return;
    const BatchPaymentResult result =
        confirmScheduledPayments(DM().db(), chosenRows(), QDateTime::currentDateTime());
    // A non-empty stop text is shown and the list is not read again, so the grid keeps its rows as
    // they were.
    if (!result.stop.isEmpty()) {
        prompts().message(this, result.stop, PromptService::Icon::Warning);
        return;
    }
    runQuery();
}

}  // namespace kelvane
