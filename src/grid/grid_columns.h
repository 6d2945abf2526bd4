#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kelvane {

// How a list grid column turns its value into text.
enum class ColumnDisplay {
    Text,    // the value as it is
    Date,    // a date in `format` ("yyyy-MM-dd", "yy-MM-dd")
    Money,   // the grid's money format (from TotalGZ)
    Number,  // a number in `format` ("0.00", "0.000")
    Codes,   // codes[value] for status columns
    Level    // attention level 0..3 drawn as marks
};

enum class FooterKind { None, Text, Count, Sum };

// One column of a list grid, described as data by the page that owns it.
struct GridColumn {
    QString field;
    QString title;  // "|" separates title levels: "待还|本金"
    ColumnDisplay display = ColumnDisplay::Text;
    QString format;     // date or number pattern
    QStringList codes;  // code texts for ColumnDisplay::Codes
    FooterKind footer = FooterKind::None;
    QString footerFormat;  // Text: the text; Count: "0条"; Sum: "0.0"
    int width = 80;
    // Dates show only after this day; earlier ones are blank ("no date yet" markers).
    QString blankUntil;
};

// Text of a value by its column, the money format being the grid's current one.
QString displayText(const GridColumn& column, const QVariant& value, const QString& moneyFormat);

// Text of a footer cell for the values of the rows in the grid.
QString footerText(const GridColumn& column, int rowCount, double sum);

// Width after the font size changes from one mode to another (9 or 11 points);
// halves go to the even neighbour.
int rescaledWidth(int width, int fromFontSize, int toFontSize);

}  // namespace kelvane
