/*
 * Turns the statistics command's options into one report query against the home database and
 * prints its rows. Arguments are checked in stages before the database is opened, so a bad call
 * fails without touching it: option names, then report name and format, then which date options
 * fit the report, then the date values. Each report pairs a query function that fills GridRows
 * with a column list, and printRows writes them in the chosen csv or json format.
 */
#include "cli/statistics_command.h"

#include "cli/grid_output.h"
#include "cli/home_database.h"
#include "frame/data_module.h"
#include "workbench/statistics/commission_table.h"
#include "workbench/statistics/daily_reports.h"
#include "workbench/statistics/fund_daily_report.h"
#include "workbench/statistics/profit_analysis.h"

namespace kelvane::cli {

namespace {

const char* const kUsage =
    "usage: kelvane-cli statistics --home DIR --report "
    "loan-daily|financing-daily|fund-daily|profit|commission (--date D | --from D --to D) "
    "[--handler TEXT] [--project TEXT] [--method interest|principal] [--format csv|json]";

// Unknown stands for any --report value not in reportNamed's table, including an absent one.
enum class Report { LoanDaily, FinancingDaily, FundDaily, Profit, Commission, Unknown };

// Exact, case-sensitive match against the names in the usage text, so "Profit" or "daily" gives
// Unknown.
Report reportNamed(const QString& name) {
    const std::pair<const char*, Report> names[] = {{"loan-daily", Report::LoanDaily},
                                                    {"financing-daily", Report::FinancingDaily},
                                                    {"fund-daily", Report::FundDaily},
                                                    {"profit", Report::Profit},
                                                    {"commission", Report::Commission}};
    for (const auto& [text, report] : names)
        if (name == QLatin1String(text))
            return report;
    return Report::Unknown;
}

// Profit and commission span --from to --to; the three daily reports use a single --date.
bool isPeriodReport(Report report) {
    return report == Report::Profit || report == Report::Commission;
}

// An empty message prints only the usage line, which is what the checks without their own text
// rely on.
int badArguments(Io io, const QString& message) {
    if (!message.isEmpty())
        io.err << message << '\n';
    io.err << kUsage << Qt::endl;
    return BadArguments;
}

}  // namespace

int runStatistics(const QStringList& arguments, Io io) {
    QString error;
    const auto args =
        parseArgs(arguments, {},
                  {QStringLiteral("home"), QStringLiteral("report"), QStringLiteral("date"),
                   QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("format"),
                   QStringLiteral("handler"), QStringLiteral("project"), QStringLiteral("method")},
                  &error);
    if (!args)
        return badArguments(io, error);
    const Report report = reportNamed(args->value(QStringLiteral("report")));
    // Format defaults to csv and method to interest when absent; method is validated here even
    // though only the commission report may take it.
    const QString format = args->value(QStringLiteral("format"), QStringLiteral("csv"));
    const QString method = args->value(QStringLiteral("method"), QStringLiteral("interest"));
    if (homeOf(*args).isEmpty() || !args->positionals.isEmpty() || report == Report::Unknown ||
        !isListFormat(format) ||
        (method != QLatin1String("interest") && method != QLatin1String("principal")))
        return badArguments(io, QString());
    // Daily reports take a reference day, the others a period.
    const bool period = isPeriodReport(report);
    // Giving the other kind of date option is refused with a message naming the right ones, e.g.
    // --date with --report profit.
    if (period ? args->has(QStringLiteral("date"))
               : (args->has(QStringLiteral("from")) || args->has(QStringLiteral("to"))))
        return badArguments(io, period ? QStringLiteral("this report takes --from and --to")
                                       : QStringLiteral("this report takes --date"));
    // Because method has a default value, this uses has() rather than the value, so only an
    // explicitly given --method is refused for other reports.
    if (report != Report::Commission &&
        (args->has(QStringLiteral("handler")) || args->has(QStringLiteral("project")) ||
         args->has(QStringLiteral("method"))))
        return badArguments(io, QStringLiteral("--handler, --project and --method are for the "
                                               "commission report"));
    // OptionReader collects errors across the date reads, and read.ok() then checks them all at
    // once.
    OptionReader read(*args);
    QDate day, from, to;
    if (period) {
        from = read.date(QStringLiteral("from"));
        to = read.date(QStringLiteral("to"));
    } else {
        day = read.date(QStringLiteral("date"));
    }
    if (!read.ok())
        return read.report(io.err, kUsage);
    // Equal dates pass, so a one-day period is written with from equal to to.
    if (period && from > to) {
        io.err << "--from is after --to" << Qt::endl;
        return Refused;
    }
    // Opened only after every argument check, so usage errors never need the home database.
    if (!openHomeDatabase(*args, io))
        return Refused;

    GridRows rows;
    bool ok = false;
    QVector<GridColumn> columns;
    Database& db = DM().db();
    switch (report) {
        case Report::LoanDaily:
            ok = queryLoanDailyReport(db, {day, QString()}, rows);
            columns = loanDailyReportColumns();
            break;
        case Report::FinancingDaily:
            ok = queryFinancingDailyReport(db, {day, QString()}, rows);
            columns = financingDailyReportColumns();
            break;
        case Report::FundDaily:
            ok = queryFundDailyReport(db, day, rows);
            columns = fundDailyReportColumns();
            break;
        case Report::Profit:
            ok = queryProfitAnalysis(db, from, to, rows);
            columns = profitAnalysisColumns();
            break;
        case Report::Commission: {
            CommissionInput input;
            input.start = from;
            input.end = to;
            input.handler = args->value(QStringLiteral("handler"));
            input.project = args->value(QStringLiteral("project"));
            // Any value other than principal means interest; the earlier check already limited it
            // to these two.
            input.method = method == QLatin1String("principal") ? CommissionInput::OfPrincipal
                                                                : CommissionInput::OfInterest;
            ok = queryCommissionTable(db, input, rows);
            columns = commissionColumns();
            break;
        }
        // Never reached, since Unknown returned during the argument checks; listed so the switch
        // covers every enumerator.
        case Report::Unknown:
            break;
    }
    // A failed query prints a fixed error message and returns Refused, printing no partial rows.
    if (!ok) {
        io.err << QStringLiteral("读取数据库发生错误！") << Qt::endl;
        return Refused;
    }
    return printRows(io, columns, rows, format);
}

}  // namespace kelvane::cli
