#include "cli/register_command.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/csv_cell.h"
#include "financing/financing_register_query.h"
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

// The rows in the grid's columns, in order, as CSV or JSON (raw values).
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

// A register with its page's default filters: opens the folder and prints the
// rows the query gives.
using RegisterQuery = bool (*)(const QDate& today, int tqHintDays, GridRows& rows);

int printRegister(const QStringList& arguments, Io io, const char* command,
                  const QVector<GridColumn>& columns, RegisterQuery query) {
    QString error;
    const auto args =
        parseArgs(arguments, {}, {QStringLiteral("home"), QStringLiteral("format")}, &error);
    const QString format =
        args ? args->value(QStringLiteral("format"), QStringLiteral("csv")) : QString();
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty() ||
        (format != QLatin1String("csv") && format != QLatin1String("json"))) {
        io.err << (error.isEmpty() ? QStringLiteral("usage: kelvane-cli %1 --home DIR [--format "
                                                    "csv|json]")
                                         .arg(QLatin1String(command))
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
    GridRows rows;
    if (!query(QDate::currentDate(), state().params.TQHintDays, rows)) {
        io.err << QStringLiteral("读取数据库发生错误！") << Qt::endl;
        return Refused;
    }
    return printRows(io, columns, rows, format);
}

}  // namespace

int runRegister(const QStringList& arguments, Io io) {
    return printRegister(arguments, io, "register", loanRegisterColumns(),
                         [](const QDate& today, int days, GridRows& rows) {
                             return queryLoanRegister(
                                 DM().db(), LoanRegisterFilter::defaults(today), today, days, rows);
                         });
}

int runFinancingRegister(const QStringList& arguments, Io io) {
    return printRegister(arguments, io, "financing-register", financingRegisterColumns(),
                         [](const QDate& today, int days, GridRows& rows) {
                             return queryFinancingRegister(DM().db(),
                                                           FinancingRegisterFilter::defaults(today),
                                                           today, days, rows);
                         });
}

}  // namespace kelvane::cli
