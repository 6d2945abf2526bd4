#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace kelvane {

class Database;

// An open line falling due in the month the calendar shows.
struct DueLine {
    QDate due;
    qint64 loanId = 0;  // MainID
    QString borrower;
    double payTotal = 0;
    double ghTotal = 0;
};

// The open lines due from `first` for 31 days, of loans still chased (not
// doubtful, dead or wasted). An error gives no lines.
QVector<DueLine> monthDueLines(Database& db, const QDate& first);

// One day of the month calendar "催款日程": 14 columns × 7 rows, row 0 the
// weekday titles, rows 1 to 6 the weeks; a weekday d (0 Sunday … 6 Saturday)
// takes column 2d for the day number and 2d + 1 for what falls due.
struct CalendarDay {
    QDate date;
    int row = 0;
    int dayColumn = 0;  // the info cell is dayColumn + 1
    bool today = false;
    QString dayText;     // the day number, shown centred in its cell
    QString dueText;     // empty when nothing falls due
    QVector<int> lines;  // indexes into CalendarMonth::lines
};

struct CalendarMonth {
    QVector<DueLine> lines;
    QVector<CalendarDay> days;
};

// Column of a date's weekday: 0 Sunday … 6 Saturday.
int calendarWeekday(const QDate& date);

// The month laid out: one entry per day of the month, the due text listing each
// line's remainder (PayTotal − GHTotal).
CalendarMonth layOutMonth(int year, int month, const QDate& today, QVector<DueLine> lines);

// Caption of a due line in the click menu: "跟踪>>" + borrower + "→" + PayTotal.
QString dueLineMenuCaption(const DueLine& line);

}  // namespace kelvane
