/*
 * Shows one month as a 7 × 14 table: row 0 holds the weekday titles, rows 1 to 6 the weeks, and
 * each weekday pairs an even day-number column with the odd info column to its right. rebuild is
 * the single painter: it resets every cell, lets layOutMonth place the days and their dues for the
 * chosen year and month, and keeps the result in month_, which dueMenu later searches to turn a
 * click into a menu of loans. The navigation buttons and the two combo boxes only choose a month
 * and then call rebuild; column widths and row heights follow the viewport through the event
 * filter.
 */
#include "workbench/collection_calendar_page.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/widget_kit.h"
#include "loans/loan_editor.h"

namespace kelvane {

namespace {

// Seven weekdays of two columns each.
constexpr int kColumns = 14;
// One title row and six week rows.
constexpr int kRows = 7;
const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                 "星期四", "星期五", "星期六"};

QFont sizedFont(const QFont& base, int pointSize, bool bold) {
    QFont f = base;
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace

CollectionCalendarPage::CollectionCalendarPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CollectionCalendarPage"));
    cmbYear = namedComboBox(this, QStringLiteral("cmbYear"), {});
    cmbMonth = namedComboBox(this, QStringLiteral("cmbMonth"), {});
    // Combo index i stands for month i + 1, which setMonth and rebuild rely on.
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(QString::number(m));
    auto* bar = new QHBoxLayout;
    bar->addWidget(cmbYear);
    bar->addWidget(new QLabel(QStringLiteral("年"), this));
    bar->addWidget(cmbMonth);
    bar->addWidget(new QLabel(QStringLiteral("月"), this));
    // Each entry ties a button's object name and caption to the member it runs, so the four
    // buttons are made and connected in one loop.
    const struct {
        const char* name;
        const char* caption;
        void (CollectionCalendarPage::*run)();
    } buttons[] = {{"Button14", "前一月", &CollectionCalendarPage::previousMonth},
                   {"Button15", "下一月", &CollectionCalendarPage::nextMonth},
                   {"Button16", "刷新", &CollectionCalendarPage::rebuild},
                   {"Button17", "本月", &CollectionCalendarPage::thisMonth}};
    for (const auto& b : buttons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.run);
        bar->addWidget(button);
    }
    bar->addStretch();
    // activated is emitted only for the operator's choice, not for setCurrentText or
    // setCurrentIndex, so setMonth never rebuilds by itself and its callers run rebuild.
    connect(cmbYear, &QComboBox::activated, this, &CollectionCalendarPage::rebuild);
    connect(cmbMonth, &QComboBox::activated, this, &CollectionCalendarPage::rebuild);

    Grid = new QTableWidget(kRows, kColumns, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setWordWrap(true);
    // 16 pixels per column, 224 in all, as the least width the grid may shrink to.
    Grid->setMinimumSize(kColumns * 16, 200);
    // The filter sits on the viewport, because its size is the room the cells must fill.
    Grid->viewport()->installEventFilter(this);
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (QMenu* menu = dueMenu(row, column))
            menu->popup(QCursor::pos());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(Grid, 1);
    // Fills the table with items at once, so item() never returns null in rebuild, even before a
    // month is shown.
    clearCells();
}

void CollectionCalendarPage::presetMonth(const QDate& today) {
    cmbYear->clear();
    // 101 years, from 50 before to 50 after today's year; clearing first keeps a second call from
    // repeating them.
    for (int y = today.year() - 50; y <= today.year() + 50; ++y)
        cmbYear->addItem(QString::number(y));
    // Only selects the month; the caller still has to call rebuild to fill the cells.
    setMonth(today.year(), today.month());
}

void CollectionCalendarPage::setMonth(int year, int month) {
    cmbYear->setCurrentText(QString::number(year));
    cmbMonth->setCurrentIndex(month - 1);
}

void CollectionCalendarPage::clearCells() {
    const QColor window = palette().color(QPalette::Window);
    // Each call gives all 98 cells a fresh item in the window colour, dropping the previous
    // month's text, colours and tooltips, since setItem deletes the item it replaces.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setBackground(window);
            Grid->setItem(r, c, item);
        }
    for (int d = 0; d < 7; ++d) {
        // Titles go into the odd columns, above each weekday's info column.
        QTableWidgetItem* title = Grid->item(0, 2 * d + 1);
        title->setText(QString::fromUtf8(kWeekdays[d]));
        title->setTextAlignment(Qt::AlignCenter);
        title->setFont(sizedFont(font(), 20, false));
    }
}

void CollectionCalendarPage::rebuild() {
    clearCells();
    // An empty year text converts to 0, and QDate has no year 0, so first is invalid and the month
    // is laid out without dues instead of querying the database.
    const int year = cmbYear->currentText().toInt();
    const int month = cmbMonth->currentIndex() + 1;
    const QDate first(year, month, 1);
    month_ = layOutMonth(year, month, QDate::currentDate(),
                         first.isValid() ? monthDueLines(DM().db(), first) : QVector<DueLine>());
    for (const CalendarDay& day : month_.days) {
        QTableWidgetItem* number = Grid->item(day.row, day.dayColumn);
        number->setText(day.dayText);
        number->setTextAlignment(Qt::AlignCenter);
        // Today's number is bold and red on blue; other days are plain black on the background
        // clearCells set.
        number->setFont(sizedFont(font(), 23, day.today));
        number->setForeground(day.today ? QColor(Qt::red) : QColor(Qt::black));
        if (day.today)
            number->setBackground(QColor(Qt::blue));
        if (day.dueText.isEmpty())
            continue;
        QTableWidgetItem* info = Grid->item(day.row, day.dayColumn + 1);
        info->setText(day.dueText);
        info->setToolTip(day.dueText);
        info->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        info->setBackground(QColor(Qt::red));
    }
}

void CollectionCalendarPage::previousMonth() {
    // Going through QDate carries the year: one month back from month 1 of year Y is month 12 of Y
    // − 1, and nextMonth does the reverse from month 12.
    const QDate shown(cmbYear->currentText().toInt(), cmbMonth->currentIndex() + 1, 1);
    const QDate previous = shown.addMonths(-1);
    setMonth(previous.year(), previous.month());
    rebuild();
}

void CollectionCalendarPage::nextMonth() {
    const QDate shown(cmbYear->currentText().toInt(), cmbMonth->currentIndex() + 1, 1);
    const QDate next = shown.addMonths(1);
    setMonth(next.year(), next.month());
    rebuild();
}

void CollectionCalendarPage::thisMonth() {
    const QDate today = QDate::currentDate();
    setMonth(today.year(), today.month());
    rebuild();
}

QMenu* CollectionCalendarPage::dueMenu(int row, int column) {
    // Even columns hold day numbers, which never open a menu.
    if (column % 2 == 0)
        return nullptr;
    const auto day = std::find_if(month_.days.cbegin(), month_.days.cend(), [&](const auto& d) {
        return d.row == row && d.dayColumn + 1 == column;
    });
    if (day == month_.days.cend() || day->lines.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    // Each click makes a new menu, which deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int index : day->lines) {
        const DueLine& line = month_.lines[index];
        // The loan id is captured by value, so the action does not depend on month_, which the
        // rebuild after openLine replaces.
        const qint64 loanId = line.loanId;
        menu->addAction(dueLineMenuCaption(line), this, [this, loanId] { openLine(loanId); });
    }
    return menu;
}

void CollectionCalendarPage::openLine(qint64 loanId) {
    // Rebuilds only when the editor returns true, so the calendar then shows the changed dues.
    if (OpenDKEditForRepay(this, loanId))
        rebuild();
}

void CollectionCalendarPage::fitCells() {
    // Each weekday: a narrow day-number column and an info column three times as
    // wide, the day column never narrower than a two-digit day in its font; the
    // last column and row take what the division leaves.
    const QSize room = Grid->viewport()->size();
    const int dayWidth =
        QFontMetrics(sizedFont(font(), 23, true)).horizontalAdvance(QStringLiteral("30")) + 8;
    // With a viewport 707 wide, x is (707 − 7) / 7 / 4 = 25; if dayWidth is 36, day is 36 and info
    // is max(100 − 36, 20) = 64, and the last column gets max(64, 707 − 252 − 384) = 71, so the
    // fourteen columns fill all 707.
    const double x = (room.width() - 7) / 7.0 / 4.0;
    const int day = qMax(int(x), dayWidth);
    const int info = qMax(int(4 * x) - day, 20);
    for (int c = 0; c < kColumns; ++c)
        Grid->setColumnWidth(c, c % 2 ? info : day);
    Grid->setColumnWidth(kColumns - 1, qMax(info, room.width() - 7 * day - 6 * info));
    Grid->setRowHeight(0, 30);
    // With a viewport 640 high, week is max(20, 600 / 6) = 100, and the last row gets max(100, 640
    // − 30 − 500) = 110, so 30 + 5 × 100 + 110 fills the 640.
    const int week = qMax(20, (room.height() - 40) / 6);
    for (int r = 1; r < kRows; ++r)
        Grid->setRowHeight(r, week);
    Grid->setRowHeight(kRows - 1, qMax(week, room.height() - 30 - 5 * week));
}

bool CollectionCalendarPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid->viewport() && event->type() == QEvent::Resize)
        fitCells();
    // The resize is only observed and then passed on to the base filter.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvane
