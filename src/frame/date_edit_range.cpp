/*
 * Sets an edit's date range to the stored bounds, kEarliestDate through kLatestDate.
 */
#include "frame/date_edit_range.h"

#include <QDateTimeEdit>

#include "frame/input_limits.h"

namespace kelvane {

void limitToStoredDates(QDateTimeEdit* edit) {
    edit->setDateRange(kEarliestDate, kLatestDate);
}

}  // namespace kelvane
