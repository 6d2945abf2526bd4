#pragma once

class QDateTimeEdit;

namespace kelvane {

// Keeps a date or date-and-time input to the dates the system stores
// (kEarliestDate to kLatestDate): the input takes no other date.
void limitToStoredDates(QDateTimeEdit* edit);

}  // namespace kelvane
