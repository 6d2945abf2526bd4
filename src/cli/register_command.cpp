/*
 * Prints the loan register or the financing register as CSV or JSON. Both commands share
 * printRegister, which checks --home and --format (csv by default) and opens the home database. It
 * then runs a query passed as a function pointer, with today's date and the TQHintDays parameter.
 * The lambdas passed in capture nothing, so they convert to that pointer type; the rows go to
 * printRows with the register's own column list.
 */
#include "cli/register_command.h"

#include <QDate>

#include "cli/grid_output.h"
#include "cli/home_database.h"
#include "financing/financing_register_query.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "loans/loan_register_query.h"

namespace kelvane::cli {

namespace {

// A register with its page's default filters: opens the folder and prints the
// rows the query gives.
using RegisterQuery = bool (*)(const QDate& today, int tqHintDays, GridRows& rows);

// command only fills the usage line, so each register's usage names itself.
int printRegister(const QStringList& arguments, Io io, const char* command,
                  const QVector<GridColumn>& columns, RegisterQuery query) {
    QString error;
    const auto args =
        parseArgs(arguments, {}, {QStringLiteral("home"), QStringLiteral("format")}, &error);
    const QString format =
        args ? args->value(QStringLiteral("format"), QStringLiteral("csv")) : QString();
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty() || !isListFormat(format)) {
        io.err << (error.isEmpty() ? QStringLiteral("usage: kelvane-cli %1 --home DIR [--format "
                                                    "csv|json]")
                                         .arg(QLatin1String(command))
                                   : error)
               << Qt::endl;
        return BadArguments;
    }
    if (!openHomeDatabase(*args, io))
        return Refused;
    GridRows rows;
    // TQHintDays is read from process state only after openHomeDatabase has succeeded; a false
    // return from the query prints a read error and exits refused.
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
