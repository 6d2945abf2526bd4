/*
 * Builds a repayment schedule from terms given on the command line and prints it as JSON: schedule
 * for loans, financing-schedule for financing contracts. Both go through printScheduleOf, which
 * uses --settlement-day in place of --basis for financing and reads every term into LoanTerms
 * through one OptionReader. The schedule dialogs are then built as if accepted, changed only by
 * --count and --period-unit. generateSchedule fills the lines under the default rules or the
 * financing rules, and printSchedule writes the end date, the notices and the lines.
 */
#include "cli/schedule_command.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

#include "financing/financing_schedule.h"
#include "frame/date_text.h"
#include "loans/schedule.h"

namespace kelvane::cli {

namespace {

const char* const kUsage =
    "usage: kelvane-cli schedule --method M --start D --end D --amount A --unit U --rate R "
    "[--count N] [--period-unit U] [--basis B] [--first-day] [--month-rule 0/1] "
    "[--step-days N]\n"
    "       kelvane-cli financing-schedule (the same without --basis) [--settlement-day D]\n"
    "methods: once, interest-first, equal-principal, equal-principal-advance, annuity, "
    "periodic-interest, periodic-interest-advance";

// Matches the name exactly against the list; an unknown or empty name gives nullopt, which
// printScheduleOf reports as a bad argument.
std::optional<ScheduleMethod> methodNamed(const QString& name) {
    static const QList<std::pair<QString, ScheduleMethod>> names{
        {QStringLiteral("once"), ScheduleMethod::Once},
        {QStringLiteral("interest-first"), ScheduleMethod::InterestFirst},
        {QStringLiteral("equal-principal"), ScheduleMethod::EqualPrincipal},
        {QStringLiteral("equal-principal-advance"), ScheduleMethod::EqualPrincipalAdvance},
        {QStringLiteral("annuity"), ScheduleMethod::Annuity},
        {QStringLiteral("periodic-interest"), ScheduleMethod::PeriodicInterest},
        {QStringLiteral("periodic-interest-advance"), ScheduleMethod::PeriodicInterestAdvance},
    };
    for (const auto& [n, m] : names)
        if (n == name)
            return m;
    return std::nullopt;
}

// Escapes text as a JSON string by serialising a one-element array and cutting off the brackets;
// for example, the compact ["x"] becomes "x", quotes included.
QString jsonText(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString dateJson(const QDate& d) {
    return jsonText(dateText(d));
}

// Writes the JSON by hand rather than through QJsonObject, which would sort the keys, so each line
// keeps this key order and sits on its own row.
void printSchedule(QTextStream& out, const ScheduleOutcome& outcome, const QList<LoanLine>& lines) {
    QStringList notices;
    for (const QString& n : outcome.notices)
        notices << jsonText(n);
    QStringList rows;
    for (const LoanLine& l : lines)
        rows << QStringLiteral(
                    "{\"SortIdx\": %1, \"YDDate\": %2, \"BJLift\": %3, \"PayBJ\": %4, "
                    "\"PayLX\": %5, \"PayTotal\": %6, \"JXDays\": %7}")
                    .arg(QString::number(l.SortIdx), dateJson(l.YDDate), numberText(l.BJLift),
                         numberText(l.PayBJ), numberText(l.PayLX), numberText(l.PayTotal),
                         QString::number(l.JXDays));
    out << "{\"end\": " << dateJson(outcome.JDEnd) << ", \"notices\": [" << notices.join(", ")
        << "], \"lines\": [\n  " << rows.join(QStringLiteral(",\n  ")) << "\n]}" << Qt::endl;
}

// The schedule of a loan, or of a financing contract under its own rules.
int printScheduleOf(const QStringList& arguments, Io io, bool financing) {
    QString error;
    QSet<QString> options{QStringLiteral("method"),     QStringLiteral("start"),
                          QStringLiteral("end"),        QStringLiteral("amount"),
                          QStringLiteral("unit"),       QStringLiteral("rate"),
                          QStringLiteral("count"),      QStringLiteral("period-unit"),
                          QStringLiteral("month-rule"), QStringLiteral("step-days")};
    // Financing takes a settlement day instead of an interest basis, so either option outside its
    // command is an unknown option.
    options << (financing ? QStringLiteral("settlement-day") : QStringLiteral("basis"));
    const auto args = parseArgs(arguments, {QStringLiteral("first-day")}, options, &error);
    if (!args || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(kUsage) : error) << Qt::endl;
        return BadArguments;
    }
    const auto method = methodNamed(args->value(QStringLiteral("method")));
    OptionReader read(*args);
    LoanTerms terms;
    terms.JDStart = read.date(QStringLiteral("start"));
    terms.JDEnd = read.date(QStringLiteral("end"));
    terms.Total = read.amount(QStringLiteral("amount"));
    terms.LLType = read.integer(QStringLiteral("unit"), UnitDay, UnitCustom);
    terms.LLRate = read.rate(QStringLiteral("rate"));
    // Financing always uses basis 0.
    terms.FDJX = financing ? 0 : read.integer(QStringLiteral("basis"), 0, 2, 0);
    const int settlementDay =
        financing ? read.integer(QStringLiteral("settlement-day"), 0, 31, 0) : 0;
    terms.monthLXType = read.integer(QStringLiteral("month-rule"), 0, 1, 0);
    terms.StepSays = read.integer(QStringLiteral("step-days"), 0, 999, 0);
    terms.SRJX = args->flags.contains(QStringLiteral("first-day"));
    // Presence is checked apart from the value, because the reader returns 0 for an absent option
    // and 0 alone cannot tell "not given" from "given as 0".
    const bool countGiven = args->has(QStringLiteral("count"));
    const int count = read.integer(QStringLiteral("count"), 0, 999999, 0);
    const bool unitGiven = args->has(QStringLiteral("period-unit"));
    // The value is used only when unitGiven is true; otherwise the dialog keeps its own period
    // unit.
    const int periodUnit = read.integer(QStringLiteral("period-unit"), UnitDay, UnitCustom, 0);
    // An unknown method, or an annuity with a --period-unit other than UnitMonth, is reported with
    // the usage; an annuity without --period-unit passes.
    if (!method || (*method == ScheduleMethod::Annuity && unitGiven && periodUnit != UnitMonth)) {
        io.err << (!method ? QStringLiteral("--method names no method")
                           : QStringLiteral("annuity is always monthly: --period-unit 1"))
               << "\n"
               << kUsage << Qt::endl;
        return BadArguments;
    }
    // Comes after the method check, so a bad method is reported before any option errors.
    if (!read.ok())
        return read.report(io.err, kUsage);

    // The operator accepts the dialog, changing only what the options give.
    const ScheduleDialogs dialogs =
        acceptedDialogs(countGiven ? std::optional<int>(count) : std::nullopt,
                        unitGiven ? std::optional<int>(periodUnit) : std::nullopt);
    QList<LoanLine> lines;
    ScheduleState state;
    const ScheduleOutcome outcome =
        generateSchedule(*method, terms, lines, state, dialogs,
                         financing ? financingScheduleRules(settlementDay, true) : ScheduleRules());
    // A refusal prints only its reason; otherwise the end date, notices and lines are printed and
    // the command exits Ok.
    if (outcome.result == ScheduleOutcome::Refused) {
        io.err << outcome.refusal << Qt::endl;
        return Refused;
    }
    printSchedule(io.out, outcome, lines);
    return Ok;
}

}  // namespace

int runSchedule(const QStringList& arguments, Io io) {
    return printScheduleOf(arguments, io, false);
}

int runFinancingSchedule(const QStringList& arguments, Io io) {
    return printScheduleOf(arguments, io, true);
}

}  // namespace kelvane::cli
