/*
 * Writes GridRows to a command's output as JSON when the format is "json" and as CSV otherwise,
 * following the order of the given grid columns. Each column is matched to its field in
 * rows.fields once, before any row is written. A column whose field is missing from the rows gets
 * null or an empty cell in every row.
 */
#include "cli/grid_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/csv_cell.h"

namespace kelvane::cli {

namespace {

bool isNumber(const QVariant& v) {
    const int type = v.typeId();
    // Only these three types become JSON numbers; every other non-null value is written as its
    // string.
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

QString plainText(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return numberText(v.toDouble());
    return v.toString();
}

QJsonValue jsonValue(const QVariant& v) {
    if (v.isNull())
        return QJsonValue();
    if (isNumber(v))
        return QJsonValue(v.toDouble());
    return QJsonValue(v.toString());
}

}  // namespace

bool isListFormat(const QString& format) {
    return format == QLatin1String("csv") || format == QLatin1String("json");
}

int printRows(Io io, const QVector<GridColumn>& columns, const GridRows& rows,
              const QString& format) {
    QVector<int> index;
    for (const GridColumn& c : columns)
        index << int(rows.fields.indexOf(c.field));
    if (format == QLatin1String("json")) {
        QJsonArray out;
        for (const QVariantList& row : rows.rows) {
            QJsonObject o;
            for (int c = 0; c < columns.size(); ++c)
                o.insert(columns[c].field, index[c] < 0 ? QJsonValue() : jsonValue(row[index[c]]));
            out.append(o);
        }
        io.out << QJsonDocument(out).toJson(QJsonDocument::Compact) << Qt::endl;
        return Ok;
    }
    QStringList header;
    for (const GridColumn& c : columns)
        header << c.field;
    io.out << header.join(u',') << '\n';
    for (const QVariantList& row : rows.rows) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << csvCell(index[c] < 0 ? QString() : plainText(row[index[c]]));
        io.out << cells.join(u',') << '\n';
    }
    io.out.flush();
    return Ok;
}
}  // namespace kelvane::cli
