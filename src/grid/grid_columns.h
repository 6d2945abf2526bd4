#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kelvane {

// How a list grid column turns its value into text.
enum class ColumnDisplay {
    Text,    // the value as it is
    Date,    // a date (or with "HH" a moment) in `format` ("yyyy-MM-dd", "yy-MM-dd HH:mm")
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
    // What an empty value shows ("活期" for a contract without maturity).
    QString emptyText;
};

// Builders of the columns a page lists (field names in ASCII, titles in UTF-8).
namespace columns {
GridColumn text(const char* field, const char* title, int width = 80);
// A date in `format`; the program's date format when none is given.
GridColumn date(const char* field, const char* title, const char* format = nullptr);
// Money in the grid's money format; with a sum footer in sumFormat when given.
GridColumn money(const char* field, const char* title, const char* sumFormat = nullptr);
GridColumn number(const char* field, const char* title, const char* format,
                  const char* sumFormat = nullptr);
// A status code shown as texts[code].
GridColumn codes(const char* field, const char* title, const QStringList& texts);
}  // namespace columns

// Text of a value by its column, the money format being the grid's current one.
QString displayText(const GridColumn& column, const QVariant& value, const QString& moneyFormat);

// The footer a list shows under its leading columns: "合计" under one, the row
// count under the other (countFormat "0条" or "0笔").
void setTotalsFooter(GridColumn& label, GridColumn& count, const char* countFormat = "0条");

// Text of a footer cell for the values of the rows in the grid.
QString footerText(const GridColumn& column, int rowCount, double sum);

// Width after the font size changes from one mode to another (9 or 11 points);
// halves go to the even neighbour.
int rescaledWidth(int width, int fromFontSize, int toFontSize);

}  // namespace kelvane
