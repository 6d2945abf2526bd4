#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace kelvane {

// Dates travel to and from the database as text "yyyy-MM-dd" or
// "yyyy-MM-dd HH:mm:ss", so that comparing texts compares dates.

// The value to bind for a date: NULL when the date is not set.
QVariant sqlDate(const QDate& date);
// The value to bind for a moment: NULL when not set, the date text alone when
// it falls on midnight (a date picked without time), else date and time.
QVariant sqlMoment(const QDateTime& moment);

// Reads either form back; an empty or unreadable value gives a null date.
QDate dateFromSql(const QVariant& value);
QDateTime momentFromSql(const QVariant& value);

}  // namespace kelvane
