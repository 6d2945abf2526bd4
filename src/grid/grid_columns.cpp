/*
 * Turns column descriptions into cell and footer text, and builds the common kinds of column. The
 * builders each start from text() and layer fields on top, so number() inherits money()'s sum
 * footer. displayText and footerText then read those fields for each cell. rescaledWidth converts
 * a width when the font size changes.
 */
#include "grid/grid_columns.h"

#include <QDate>
#include <QDateTime>

#include "frame/date_text.h"
#include "frame/number_format.h"

namespace kelvane {

QString displayText(const GridColumn& column, const QVariant& value, const QString& moneyFormat) {
    // A null value shows emptyText before the display kind is looked at, whatever the kind.
    if (value.isNull())
        return column.emptyText;
    switch (column.display) {
        case ColumnDisplay::Text:
            return value.toString();
        case ColumnDisplay::Date: {
            // A format with hours shows the moment; the others the day.
            if (column.format.contains(QLatin1String("HH"))) {
                const QDateTime moment = momentFromSql(value);
                return moment.isValid() ? moment.toString(column.format) : column.emptyText;
            }
            const QDate d = dateFromSql(value);
            if (!d.isValid())
                return column.emptyText;
            // This compares texts, so it orders by date only when blankUntil is written in the
            // same form that dateText produces.
            if (!column.blankUntil.isEmpty() && dateText(d) <= column.blankUntil)
                return QString();
            return column.format.isEmpty() ? dateText(d) : d.toString(column.format);
        }
        case ColumnDisplay::Money:
            return formatNumber(value.toDouble(), moneyFormat);
        case ColumnDisplay::Number:
            return formatNumber(value.toDouble(), column.format);
        case ColumnDisplay::Codes: {
            bool ok = false;
            const int code = value.toInt(&ok);
            // A non-integer or out-of-range code falls back to the raw value. With three texts,
            // the value 5 shows "5".
            return ok && code >= 0 && code < column.codes.size() ? column.codes[code]
                                                                 : value.toString();
        }
        case ColumnDisplay::Level:
            // The level value is the star count: 3 shows three stars.
            return QString(value.toInt(), QChar(0x2605));  // one star per level
    }
    // Reached only when display holds a value outside the listed kinds.
    return value.toString();
}

namespace columns {

GridColumn text(const char* field, const char* title, int width) {
    GridColumn c;
    c.field = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

GridColumn date(const char* field, const char* title, const char* format) {
    GridColumn c = text(field, title);
    c.display = ColumnDisplay::Date;
    // A null format means the program's date format.
    c.format = format ? QLatin1String(format) : dateFormat();
    return c;
}

GridColumn money(const char* field, const char* title, const char* sumFormat) {
    GridColumn c = text(field, title, 90);
    c.display = ColumnDisplay::Money;
    if (sumFormat) {
        c.footer = FooterKind::Sum;
        c.footerFormat = QLatin1String(sumFormat);
    }
    return c;
}

GridColumn number(const char* field, const char* title, const char* format, const char* sumFormat) {
    // Built on money() to get the optional sum footer, then the display kind, format and width are
    // overridden.
    GridColumn c = money(field, title, sumFormat);
    c.display = ColumnDisplay::Number;
    c.format = QString::fromUtf8(format);  // text around the digits may be Chinese: "0月"
    c.width = 80;
    return c;
}

GridColumn codes(const char* field, const char* title, const QStringList& texts) {
    GridColumn c = text(field, title, 60);
    c.display = ColumnDisplay::Codes;
    c.codes = texts;
    return c;
}

}  // namespace columns

void setTotalsFooter(GridColumn& label, GridColumn& count, const char* countFormat) {
    label.footer = FooterKind::Text;
    label.footerFormat = QStringLiteral("合计");
    count.footer = FooterKind::Count;
    count.footerFormat = QString::fromUtf8(countFormat);
}

QString footerText(const GridColumn& column, int rowCount, double sum) {
    switch (column.footer) {
        case FooterKind::None:
            return QString();
        case FooterKind::Text:
            return column.footerFormat;
        case FooterKind::Count:
            // A count footer without a format shows the bare count, and a sum footer without one
            // uses "0.00".
            return formatNumber(rowCount, column.footerFormat.isEmpty() ? QStringLiteral("0")
                                                                        : column.footerFormat);
        case FooterKind::Sum:
            return formatNumber(
                sum, column.footerFormat.isEmpty() ? QStringLiteral("0.00") : column.footerFormat);
    }
    return QString();
}

int rescaledWidth(int width, int fromFontSize, int toFontSize) {
    // A non-positive source size returns the width unchanged, so there is no division by zero.
    // From 9 to 11 points, 80 becomes 80×11/9 = 97.8, which rounds to 98.
    if (fromFontSize == toFontSize || fromFontSize <= 0)
        return width;
    return int(roundHalfEven(double(width) * toFontSize / fromFontSize));
}

}  // namespace kelvane
