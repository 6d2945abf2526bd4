#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kelvane {

// The one place that writes and reads date texts. Dates travel to and from the
// database, the command line and files as "yyyy-MM-dd", moments as
// "yyyy-MM-dd HH:mm:ss", so that comparing texts compares dates.

// Display formats of date and date-time inputs.
QString dateFormat();
QString momentFormat();

// Room a written date or moment text needs, sign and five-digit years included.
inline constexpr int kMomentTextCapacity = 32;
// Writes the text into `out` (kMomentTextCapacity bytes, no terminating NUL) and
// returns its length: 0 for an invalid value. For writers that bind many values.
int writeDateText(char* out, const QDate& date);
int writeMomentText(char* out, const QDateTime& moment);

// "yyyy-MM-dd", empty for an invalid date.
QString dateText(const QDate& date);
// "yyyy-MM-dd HH:mm:ss", empty for an invalid moment.
QString momentText(const QDateTime& moment);
// "yy-MM-dd", as repayment notes carry it.
QString shortDateText(const QDate& date);
// "yyyyMMdd", as document numbers carry it.
QString compactDateText(const QDate& date);
// "yyyyMMddHHmmss" (with milliseconds "yyyyMMddHHmmsszzz"), for generated file names.
QString compactMomentText(const QDateTime& moment, bool milliseconds = false);
// "yyMMddHHmmss", the stamp of exported file names.
QString shortMomentStamp(const QDateTime& moment);

// Exactly "yyyy-MM-dd"; a null date otherwise.
QDate dateFromText(const QString& text);
// A stored moment: "yyyy-MM-dd HH:mm:ss" (further characters ignored), or a date
// alone at midnight; a null moment when neither reads.
QDateTime momentFromText(const QString& text);

// A moment of a date and time of day as the clock on the wall shows them. It
// never consults the time-zone database, so making many (schedule lines, batch
// work) stays cheap; it is meant to be stored or shown, not compared with
// readings of the local clock.
QDateTime wallClock(const QDate& date, const QTime& time = QTime(0, 0));

// The value to bind for a date: NULL when the date is not set.
QVariant sqlDate(const QDate& date);
// The value to bind for a moment: NULL when not set, the date text alone when
// it falls on midnight, else date and time.
QVariant sqlMoment(const QDateTime& moment);

// Reads either stored form back; an empty or unreadable value gives a null date.
QDate dateFromSql(const QVariant& value);
QDateTime momentFromSql(const QVariant& value);

}  // namespace kelvane
