#include "frame/date_text.h"

namespace kelvane {

QVariant sqlDate(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant sqlMoment(const QDateTime& moment) {
    if (!moment.isValid())
        return QVariant();
    if (moment.time() == QTime(0, 0))
        return QVariant(moment.date());
    return QVariant(moment);
}

QDate dateFromSql(const QVariant& value) {
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime momentFromSql(const QVariant& value) {
    const QString text = value.toString();
    if (text.size() > 10) {
        const QDateTime moment =
            QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (moment.isValid())
            return moment;
    }
    const QDate date = dateFromSql(value);
    return date.isValid() ? date.startOfDay() : QDateTime();
}

}  // namespace kelvane
