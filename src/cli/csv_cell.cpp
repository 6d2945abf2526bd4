/*
 * Escapes one value for a CSV cell, guarding against text a spreadsheet would run as a formula
 * while leaving signed numbers readable.
 */
#include "cli/csv_cell.h"

#include <QRegularExpression>

namespace kelvane::cli {

namespace {

bool startsFormula(const QString& text) {
    static const QString triggers = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && triggers.contains(text.front());
}

bool isPlainNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString quoted(const QString& text) {
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

QString csvCell(const QString& text) {
    // Example: "=SUM(A1)" is written as "'=SUM(A1)" inside quotes, while "-12.5" and "+3e2" match
    // isPlainNumber and go on to the plain rules.
    if (startsFormula(text) && !isPlainNumber(text))
        return quoted(u'\'' + text);
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return quoted(text);
    return text;
}

}  // namespace kelvane::cli
