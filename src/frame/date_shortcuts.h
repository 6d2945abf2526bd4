#pragma once

#include <QDate>

namespace kelvane {

// The date range shortcuts "本日", "本月" and "近月" of the pages with a date range.
enum class DateShortcut { Today, ThisMonth, NearMonth };
// Which month "近月" means: the 30 days ahead (what falls due) or the 30 days
// back (what was received or paid).
enum class NearMonth { Ahead, Back };

struct DateRange {
    QDate start;
    QDate end;
};

DateRange shortcutRange(DateShortcut shortcut, const QDate& today, NearMonth near);

}  // namespace kelvane
