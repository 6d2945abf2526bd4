#include "grid/grid_columns.h"

#include <QDate>
#include <QDateTime>

#include "frame/date_text.h"
#include "frame/number_format.h"

namespace kelvane {

QString displayText(const GridColumn& column, const QVariant& value, const QString& moneyFormat) {
    if (value.isNull())
        return QString();
    switch (column.display) {
        case ColumnDisplay::Text:
            return value.toString();
        case ColumnDisplay::Date: {
            const QDate d = dateFromSql(value);
            if (!d.isValid())
                return QString();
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
            return ok && code >= 0 && code < column.codes.size() ? column.codes[code]
                                                                 : value.toString();
        }
        case ColumnDisplay::Level:
            return QString(value.toInt(), QChar(0x2605));  // one star per level
    }
    return value.toString();
}

void setTotalsFooter(GridColumn& label, GridColumn& count) {
    label.footer = FooterKind::Text;
    label.footerFormat = QStringLiteral("合计");
    count.footer = FooterKind::Count;
    count.footerFormat = QStringLiteral("0条");
}

QString footerText(const GridColumn& column, int rowCount, double sum) {
    switch (column.footer) {
        case FooterKind::None:
            return QString();
        case FooterKind::Text:
            return column.footerFormat;
        case FooterKind::Count:
            return formatNumber(rowCount, column.footerFormat.isEmpty() ? QStringLiteral("0")
                                                                        : column.footerFormat);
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
