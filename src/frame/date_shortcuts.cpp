/*
 * Turns a date range shortcut into start and end dates counted from the given today.
 */
#include "frame/date_shortcuts.h"

namespace kelvane {

DateRange shortcutRange(DateShortcut shortcut, const QDate& today, NearMonth near) {
    switch (shortcut) {
        case DateShortcut::Today:
            return {today, today};
        case DateShortcut::ThisMonth: {
            const QDate first(today.year(), today.month(), 1);
            // The first of next month minus a day is this month's last day, the 29th in a leap
            // February.
            return {first, first.addMonths(1).addDays(-1)};
        }
        case DateShortcut::NearMonth:
            break;
    }
    // Only the near-month shortcut reaches here; both ends count, so the range covers 31 days.
    if (near == NearMonth::Ahead)
        return {today, today.addDays(30)};
    return {today.addDays(-30), today};
}

}  // namespace kelvane
