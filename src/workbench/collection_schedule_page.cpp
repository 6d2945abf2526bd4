/*
 * Builds the collection schedule page: a date range, a client name and an "include older
 * unreturned lines" check feed `runQuery`, which reads `filter()` and replaces the grid's rows.
 * Buttons and row activation act on the current row: repayment entry through the loan editor, or a
 * follow-up note. After either dialog reports a change, the query runs again. `sendReminders`
 * walks the grid's rows in display order, turns them into `ReminderRow` values and opens the SMS
 * window on the recipients derived from them. `showFirstTime` guards a one-time click on the
 * second date shortcut, so the first showing fills the list.
 */
#include "workbench/collection_schedule_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid.h"
#include "loans/follow_up_dialog.h"
#include "loans/loan_editor.h"
#include "messaging/sms_send_window.h"
#include "parties/client_list.h"

namespace kelvane {

// The two tests are independent, so a row can get both colours. For example, YQDays 3 with GHStu 2
// gives red text on the light background. YQDays 0 with GHStu 0 leaves the `RowColours` defaults
// untouched. Values that do not convert to an int count as 0.
RowColours collectionRowColours(const QVariant& overdueDays, const QVariant& ghStu) {
    RowColours c;
    if (overdueDays.toInt() > 0)
        c.text = QColor(200, 0, 0);
    if (ghStu.toInt() != 0)
        c.background = QColor(255, 230, 230);
    return c;
}

CollectionSchedulePage::CollectionSchedulePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CollectionSchedulePage"));
    dtCKStart = namedDateEdit(this, QStringLiteral("dtCKStart"));
    dtCKEnd = namedDateEdit(this, QStringLiteral("dtCKEnd"));
    EditClientName1 = namedEdit(this, QStringLiteral("EditClientName1"));
    SpeedButton5 = speedButton(this, QStringLiteral("SpeedButton5"));
    chkIncludeOld = new QCheckBox(QStringLiteral("包含起始日期之前未归还记录"), this);
    chkIncludeOld->setObjectName(QStringLiteral("chkIncludeOld"));
    Button5 = namedButton(this, QStringLiteral("Button5"), QStringLiteral("查询(&Q)"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("催款时间在"), this));
    filters->addWidget(dtCKStart);
    filters->addWidget(new QLabel(QStringLiteral("~"), this));
    filters->addWidget(dtCKEnd);
    filters->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    filters->addWidget(EditClientName1, 1);
    filters->addWidget(SpeedButton5);
    filters->addWidget(chkIncludeOld);
    filters->addWidget(Button5);
    // `addDateShortcuts` gets both date edits and a callback that runs the query. Element 1 of the
    // buttons it returns is kept so that `showFirstTime` can click it later.
    thisMonth_ =
        addDateShortcuts(filters, dtCKStart, dtCKEnd, NearMonth::Ahead, [this] { runQuery(); })[1];

    ListGrid::Options options;
    options.number = 1;
    options.title = QStringLiteral("催款日程表");
    DBGridEh1 = new ListGrid(collectionScheduleColumns(), options, this);
    // The rule reads YQDays and GHStu by field name from the model row, so the schedule query must
    // return columns with exactly those names.
    DBGridEh1->model()->setColourRule([](const ListGridModel& m, int row) {
        return collectionRowColours(m.value(row, QStringLiteral("YQDays")),
                                    m.value(row, QStringLiteral("GHStu")));
    });
    DBGridEh1->addListMenu();

    auto* actions = new QHBoxLayout;
    // Each entry pairs an object name and a UTF-8 caption with a member-function pointer. The loop
    // turns every entry into a named button connected to that member, so a new action needs only
    // one more entry.
    const struct {
        const char* name;
        const char* caption;
        void (CollectionSchedulePage::*run)();
    } buttons[] = {{"Button8", "回款确认", &CollectionSchedulePage::repayCurrent},
                   {"Button36", "催款通知", &CollectionSchedulePage::noteCurrent},
                   {"Button37", "短信催款", &CollectionSchedulePage::sendReminders}};
    for (const auto& b : buttons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.run);
        actions->addWidget(button);
    }
    QPushButton* excel = namedButton(this, QStringLiteral("Button6"), QStringLiteral("发送Excel"));
    connect(excel, &QPushButton::clicked, DBGridEh1, &ListGrid::exportToSpreadsheet);
    QPushButton* print = namedButton(this, QStringLiteral("Button7"), QStringLiteral("打印列表"));
    connect(print, &QPushButton::clicked, DBGridEh1, &ListGrid::printPreview);
    actions->addWidget(excel);
    actions->addWidget(print);
    actions->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(actions);

    connect(Button5, &QPushButton::clicked, this, &CollectionSchedulePage::runQuery);
    // Only the check box, the query button, Return in the name field and the client picker rerun
    // the query. Editing the date edits by hand needs one of these, or a shortcut, to take effect.
    connect(chkIncludeOld, &QCheckBox::clicked, this, &CollectionSchedulePage::runQuery);
    connect(EditClientName1, &QLineEdit::returnPressed, this, &CollectionSchedulePage::runQuery);
    connect(SpeedButton5, &QToolButton::clicked, this, &CollectionSchedulePage::pickClient);
    onDoubleClick(EditClientName1, [this] { pickClient(); });
    // Activating a row takes the same path as the "回款确认" button.
    connect(DBGridEh1, &ListGrid::rowActivated, this, &CollectionSchedulePage::repayCurrent);
}

// The end date is the start plus the lead days. For example, a lead of 7 from day 10 of a month
// gives day 17.
void CollectionSchedulePage::presetRange(const QDate& today, int leadDays) {
    dtCKStart->setDate(today);
    dtCKEnd->setDate(today.addDays(leadDays));
}

CollectionFilter CollectionSchedulePage::filter() const {
    CollectionFilter f;
    f.start = dtCKStart->date();
    f.end = dtCKEnd->date();
    // The name is trimmed, so a field holding only spaces counts as empty.
    f.clientName = EditClientName1->text().trimmed();
    f.includeOld = chkIncludeOld->isChecked();
    return f;
}

void CollectionSchedulePage::runQuery() {
    GridRows rows;
    // Today's date is read on every run rather than stored. `setRows` replaces the whole row set,
    // so the previous current row is not kept.
    queryCollectionSchedule(DM().db(), filter(), QDate::currentDate(), rows);
    DBGridEh1->setRows(std::move(rows));
}

void CollectionSchedulePage::showFirstTime() {
    // `std::exchange` stores true and returns the old value, so only the very first call reaches
    // the click.
    if (std::exchange(shown_, true))
        return;
    thisMonth_->click();
}

void CollectionSchedulePage::pickClient() {
    // A cancelled pick yields an empty result, which leaves the name and the list unchanged.
    if (const auto picked = SelectAClient(this, true)) {
        EditClientName1->setText(picked->name);
        runQuery();
    }
}

void CollectionSchedulePage::repayCurrent() {
    // A negative source row means there is no current row, so nothing opens.
    if (DBGridEh1->currentSourceRow() < 0)
        return;
    // The editor is opened on MainID, the row's loan, not on the schedule row's own ID. The list
    // is requeried only when the editor returns true.
    if (OpenDKEditForRepay(this, DBGridEh1->currentValue(QStringLiteral("MainID")).toLongLong()))
        runQuery();
}

void CollectionSchedulePage::noteCurrent() {
    if (DBGridEh1->currentSourceRow() < 0)
        return;
    const QVariant id = DBGridEh1->currentValue(QStringLiteral("ID"));
    // The note is keyed by the schedule row's ID. After the requery rebuilds the rows, `locate`
    // selects the same ID again.
    if (ShowCKTZ(this, id.toLongLong())) {
        runQuery();
        DBGridEh1->locate(QStringLiteral("ID"), id);
    }
}

QStringList CollectionSchedulePage::reminderRecipients() const {
    QVector<ReminderRow> rows;
    const ListGridModel* m = DBGridEh1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        // `r` walks display positions, and `sourceRowAt` maps each one to its model row. The
        // grid's current sort therefore decides the order of the recipients.
        const int source = m->sourceRowAt(r);
        rows << ReminderRow{m->value(source, QStringLiteral("BillID")).toString(),
                            m->value(source, QStringLiteral("Clientname")).toString(),
                            dateFromSql(m->value(source, QStringLiteral("YDDate")))};
    }
    // The qualified name calls the free `kelvane::reminderRecipients`, not this member, which
    // would otherwise recurse.
    return kelvane::reminderRecipients(DM().db(), rows);
}

void CollectionSchedulePage::sendReminders() {
    // The notice is shown before every send, whatever the number of rows.
    prompts().message(this, QStringLiteral("如果同一顾客在选定期间内有多条约定，则只发送第一条约定"
                                           "的催款信息！\r如果顾客登记的手机号码未登记或不合法，则"
                                           "该顾客的信息也不会发送！"));
    OpenSMSSend(this, reminderRecipients());
}

}  // namespace kelvane
