#include "grid/grid_columns.h"

#include <QDate>
#include <QDateTime>

#include "frame/number_format.h"

namespace kelvane {

namespace {

QDate dateOf(const QVariant& value) {
    const QString text = value.toString();
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString displayText(const GridColumn& column, const QVariant& value, const QString& moneyFormat) {
    if (value.isNull())
        return QString();
    switch (column.display) {
        case ColumnDisplay::Text:
            return value.toString();
        case ColumnDisplay::Date: {
            const QDate d = dateOf(value);
            if (!d.isValid())
                return QString();
            if (!column.blankUntil.isEmpty() && d.toString(Qt::ISODate) <= column.blankUntil)
                return QString();
            return d.toString(column.format.isEmpty() ? QStringLiteral("yyyy-MM-dd")
                                                      : column.format);
        }
        case ColumnDisplay::Money:
            return formatNumber(value.toDouble(), moneyFormat);
        case ColumnDisplay::Number:
            return formatNumber(value.toDouble(), column.format);
        case ColumnDisplay::Codes: {
            bool ok = false;
            const int code = value.toInt(&ok);
            return ok && code >= 0 && code < column.codes.size() ? column.codes[code]
                                                                 : value.toString();
        }
        case ColumnDisplay::Level:
            return QString(value.toInt(), QChar(0x2605));  // one star per level
    }
    return value.toString();
}

QString footerText(const GridColumn& column, int rowCount, double sum) {
    switch (column.footer) {
        case FooterKind::None:
            return QString();
        case FooterKind::Text:
            return column.footerFormat;
        case FooterKind::Count: {
            // "0条": the count followed by the pattern's text after its digits.
            QString suffix = column.footerFormat;
            suffix.remove(u'0');
            return QString::number(rowCount) + suffix;
        }
        case FooterKind::Sum:
            return formatNumber(
                sum, column.footerFormat.isEmpty() ? QStringLiteral("0.00") : column.footerFormat);
    }
    return QString();
}

int rescaledWidth(int width, int fromFontSize, int toFontSize) {
    if (fromFontSize == toFontSize || fromFontSize <= 0)
        return width;
    return int(roundHalfEven(double(width) * toFontSize / fromFontSize));
}

}  // namespace kelvane
