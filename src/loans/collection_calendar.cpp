/*
 * Loads the open schedule lines due in a month and lays the month out on the 14-column calendar
 * grid. monthDueLines reads the lines. layOutMonth takes ownership of them, gives each day a week
 * row and a column from its weekday, and links each day to the lines due on it by index into
 * CalendarMonth::lines. dueLineMenuCaption captions one line for the click menu.
 */
#include "loans/collection_calendar.h"

#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/number_format.h"
#include "frame/weekday.h"

namespace kelvane {

namespace {

QString amountText(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

QVector<DueLine> monthDueLines(Database& db, const QDate& first) {
    QVector<DueLine> lines;
    // The window is first to first + 31 days, so shorter months also fetch early days of the next
    // month. layOutMonth only links lines whose date equals a day of the requested month, so those
    // extra lines are kept but never attached to a day.
    Statement st(db,
                 QStringLiteral("Select YDDate, MainID, (Select name from TBuy where ID=(Select "
                                "ClientID from TDKMain where BillID=TDKYDDetail.BillID)), "
                                "PayTotal, GHTotal from TDKYDDetail where (GHStu=0 Or GHStu=2) "
                                "and YDDate>=? and YDDate<? and BillID not In (Select BillID "
                                "from TDKMain where SZStu=1 Or SZStu=2 Or WasteStu=1) Order by "
                                "YDDate, ID"),
                 {first, first.addDays(31)});
    while (st.next()) {
        DueLine l;
        l.due = dateFromSql(st.value(0));
        l.loanId = st.integer(1);
        l.borrower = st.text(2);
        l.payTotal = st.real(3);
        l.ghTotal = st.real(4);
        lines << l;
    }
    // An error part way through discards the rows already read, so a failure never shows a partial
    // month.
    if (!st.ok())
        lines.clear();
    return lines;
}

int calendarWeekday(const QDate& date) {
    const int monday0 = WeekdayIndex(date);
    // The index is remapped so that 6 becomes 0 and every other value moves up by one, giving the
    // header's 0-for-Sunday order; for example 0 becomes 1 and 5 becomes 6.
    return monday0 == 6 ? 0 : monday0 + 1;
}

CalendarMonth layOutMonth(int year, int month, const QDate& today, QVector<DueLine> lines) {
    CalendarMonth m;
    m.lines = std::move(lines);
    const QDate first(year, month, 1);
    // Row 0 holds the weekday titles, so the first week is row 1. The row advances after each
    // weekday 6, so a 31-day month starting on weekday 6 ends on row 6.
    int row = 1;
    for (QDate d = first; d.isValid() && d.month() == month; d = d.addDays(1)) {
        CalendarDay day;
        day.date = d;
        day.row = row;
        const int weekday = calendarWeekday(d);
        day.dayColumn = 2 * weekday;
        day.today = d == today;
        day.dayText = QString::number(d.day());
        QString parts;
        for (int i = 0; i < m.lines.size(); ++i) {
            const DueLine& l = m.lines[i];
            if (l.due != d)
                continue;
            day.lines << i;
            // Each entry shows the line's remainder; for example PayTotal 1000 with GHTotal 300
            // shows 700.00.
            parts += QStringLiteral("◇") + l.borrower + QStringLiteral("→") +
                     amountText(l.payTotal - l.ghTotal) + u'\n';
        }
        if (!day.lines.isEmpty())
            day.dueText = QStringLiteral("需跟踪：%1个顾客！\n").arg(day.lines.size()) + parts;
        m.days << day;
        if (weekday == 6)
            ++row;
    }
    return m;
}

QString dueLineMenuCaption(const DueLine& line) {
    // Unlike the day's due text, the menu shows the full PayTotal, not the remainder.
    return QStringLiteral("跟踪>>") + line.borrower + QStringLiteral("→") +
           amountText(line.payTotal);
}

}  // namespace kelvane
