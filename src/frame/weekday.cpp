#include "frame/weekday.h"

namespace kelvane {

int WeekdayIndex(const QDate& date) {
    // 1980-01-07 was a Monday; the modulo is kept non-negative for earlier dates.
    const qint64 days = QDate(1980, 1, 7).daysTo(date);
    return int(((days % 7) + 7) % 7);
}

}  // namespace kelvane
