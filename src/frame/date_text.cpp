/*
 * Converts dates and moments to and from the fixed text forms "yyyy-MM-dd" and "yyyy-MM-dd
 * HH:mm:ss", and to and from SQL values. The two main forms are written into a caller's buffer by
 * a small digit writer rather than by Qt's format patterns, while the compact and short stamps use
 * those patterns. Reading parses dates digit by digit, and a moment that does not parse falls back
 * to its date at start of day.
 */
#include "frame/date_text.h"

#include <cstdlib>

namespace kelvane {

namespace {

// Writes `value` with at least `width` digits; returns the end.
char* digits(char* out, int value, int width) {
    // Digits are gathered lowest first, zeros pad them to width, and all are copied out reversed,
    // so month 3 with width 2 becomes "03"; the do-while writes "0" for zero, and width is only a
    // minimum, so year 12345 keeps five digits.
    char reversed[12];
    int n = 0;
    do {
        reversed[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width)
        reversed[n++] = '0';
    while (n > 0)
        *out++ = reversed[--n];
    return out;
}

char* datePart(char* out, const QDate& d) {
    int year = d.year();
    // A negative year gets a leading minus and then its magnitude, so year -44 is written "-0044".
    if (year < 0) {
        *out++ = '-';
        year = -year;
    }
    out = digits(out, year, 4);
    *out++ = '-';
    out = digits(out, d.month(), 2);
    *out++ = '-';
    return digits(out, d.day(), 2);
}

char* timePart(char* out, const QTime& t) {
    out = digits(out, t.hour(), 2);
    *out++ = ':';
    out = digits(out, t.minute(), 2);
    *out++ = ':';
    return digits(out, t.second(), 2);
}

QString latin1(const char* text, int length) {
    return QString::fromLatin1(text, length);
}

}  // namespace

QString dateFormat() {
    return QStringLiteral("yyyy-MM-dd");
}

QString momentFormat() {
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

int writeDateText(char* out, const QDate& date) {
    if (!date.isValid())
        return 0;
    // The length written; an invalid date writes nothing and returns 0, which dateText turns into
    // an empty string.
    return int(datePart(out, date) - out);
}

int writeMomentText(char* out, const QDateTime& moment) {
    if (!moment.isValid())
        return 0;
    char* end = datePart(out, moment.date());
    *end++ = ' ';
    return int(timePart(end, moment.time()) - out);
}

QString dateText(const QDate& date) {
    char text[kMomentTextCapacity];
    return latin1(text, writeDateText(text, date));
}

QString momentText(const QDateTime& moment) {
    char text[kMomentTextCapacity];
    return latin1(text, writeMomentText(text, moment));
}

QString shortDateText(const QDate& date) {
    return date.toString(QStringLiteral("yy-MM-dd"));
}

QString compactDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString compactMomentText(const QDateTime& moment, bool milliseconds) {
    return moment.toString(milliseconds ? QStringLiteral("yyyyMMddHHmmsszzz")
                                        : QStringLiteral("yyyyMMddHHmmss"));
}

QString shortMomentStamp(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyMMddHHmmss"));
}

QDate dateFromText(const QString& text) {
    // "yyyy-MM-dd" read digit by digit: lists read thousands of dates, and
    // parsing by a format pattern is many times slower.
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // Anything but ten characters with dashes at positions 4 and 7 is rejected; a non-digit makes
    // digits() return -1, while a month of 13 passes here and QDate makes it invalid.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);  // invalid for a day the calendar lacks
}

QDateTime momentFromText(const QString& text) {
    // Longer text is tried as a full moment from its first 19 characters; "yyyy-MM-dd HH:mm" fails
    // that format and falls through to midnight of its date.
    if (text.size() > 10) {
        const QDateTime moment = QDateTime::fromString(text.left(19), momentFormat());
        if (moment.isValid())
            return moment;
    }
    const QDate date = dateFromText(text.left(10));
    return date.isValid() ? date.startOfDay() : QDateTime();
}

QDateTime wallClock(const QDate& date, const QTime& time) {
    // UTC only as a neutral clock: it has no daylight saving and needs no zone lookup.
    return QDateTime(date, time, Qt::UTC);
}

QVariant sqlDate(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant sqlMoment(const QDateTime& moment) {
    if (!moment.isValid())
        return QVariant();
    // A midnight moment goes out as a QDate, so a date-only value stays a date; momentFromText
    // reads it back at start of day.
    if (moment.time() == QTime(0, 0))
        return QVariant(moment.date());
    return QVariant(moment);
}

QDate dateFromSql(const QVariant& value) {
    // left(10) drops any time part, so a stored moment gives its date.
    return dateFromText(value.toString().left(10));
}

QDateTime momentFromSql(const QVariant& value) {
    return momentFromText(value.toString());
}

}  // namespace kelvane
