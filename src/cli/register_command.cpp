#include "cli/register_command.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/csv_cell.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "loans/loan_register_query.h"

namespace kelvane::cli {

namespace {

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
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return QJsonValue(v.toDouble());
    return QJsonValue(v.toString());
}

}  // namespace

int runRegister(const QStringList& arguments, Io io) {
    QString error;
    const auto args =
        parseArgs(arguments, {}, {QStringLiteral("home"), QStringLiteral("format")}, &error);
    const QString format =
        args ? args->value(QStringLiteral("format"), QStringLiteral("csv")) : QString();
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty() ||
        (format != QLatin1String("csv") && format != QLatin1String("json"))) {
        io.err << (error.isEmpty()
                       ? QStringLiteral(
                             "usage: kelvane-cli register --home DIR [--format csv|json]")
                       : error)
               << Qt::endl;
        return BadArguments;
    }
    state().programFolder = asFolderPath(homeOf(*args));
    StoreFailure failure;
    if (!DM().DataModuleCreate(state().programFolder, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    state().params = DM().para();
    const QDate today = QDate::currentDate();
    GridRows rows;
    if (!queryLoanRegister(DM().db(), LoanRegisterFilter::defaults(today), today,
                           state().params.TQHintDays, rows)) {
        io.err << QStringLiteral("读取数据库发生错误！") << Qt::endl;
        return Refused;
    }
    const QVector<GridColumn> columns = loanRegisterColumns();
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
