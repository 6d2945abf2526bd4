#pragma once

#include <QDate>

namespace kelvane {

// Day of the week as the month calendar numbers its columns: 0 Monday ... 6 Sunday.
int WeekdayIndex(const QDate& date);

}  // namespace kelvane
