/*
 * Computes the interest of one period from values on the command line and prints it as a number.
 * All options go through one OptionReader, which collects its errors and reports them together
 * after the last read. A custom period with no length is then refused, and the result comes from
 * GetLX, or from GetLXLineEditor when --line-editor is given; the latter takes start and end as
 * date-times at the start of the day.
 */
#include "cli/interest_command.h"

#include <cmath>

#include "frame/input_limits.h"
#include "loans/interest.h"
#include "loans/loan_records.h"
#include "loans/schedule.h"

namespace kelvane::cli {

namespace {

const char* const kUsage =
    "usage: kelvane-cli interest --unit U --principal P --start D --end D --rate R "
    "[--basis 0/1/2] [--total T] [--month-rule 0/1] [--step-days N] [--line-editor]";

}  // namespace

int runInterest(const QStringList& arguments, Io io) {
    QString error;
    const auto args = parseArgs(
        arguments, {QStringLiteral("line-editor")},
        {QStringLiteral("unit"), QStringLiteral("principal"), QStringLiteral("start"),
         QStringLiteral("end"), QStringLiteral("rate"), QStringLiteral("basis"),
         QStringLiteral("total"), QStringLiteral("month-rule"), QStringLiteral("step-days")},
        &error);
    if (!args || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(kUsage) : error) << Qt::endl;
        return BadArguments;
    }
    OptionReader read(*args);
    // The unit must lie between UnitDay and UnitCustom; the custom unit needs --step-days, which
    // is checked below.
    const int unit = read.integer(QStringLiteral("unit"), UnitDay, UnitCustom);
    const double principal = read.amount(QStringLiteral("principal"));
    const QDate start = read.date(QStringLiteral("start"));
    const QDate end = read.date(QStringLiteral("end"));
    const double rate = read.rate(QStringLiteral("rate"));
    InterestBasis basis;
    basis.FDJX = read.integer(QStringLiteral("basis"), 0, 2, 0);
    // When --total is absent, the loan total used by the basis defaults to the principal.
    basis.loanTotal = read.amount(QStringLiteral("total"), principal);
    basis.monthLXType = read.integer(QStringLiteral("month-rule"), 0, 1, 0);
    // Ranges from 0 to 999, default 0; zero means no custom period length.
    basis.stepDays = read.integer(QStringLiteral("step-days"), 0, 999, 0);
    // Checked after every read, so a single report lists every bad option at once.
    if (!read.ok())
        return read.report(io.err, kUsage);
    // A custom period without its length has no interest to compute.
    if (unit == UnitCustom && basis.stepDays == 0) {
        io.err << kNoCustomPeriod << Qt::endl;
        return Refused;
    }
    const double interest =
        args->flags.contains(QStringLiteral("line-editor"))
            ? GetLXLineEditor(unit, principal, start.startOfDay(), end.startOfDay(), rate, basis)
            : GetLX(unit, principal, start, end, rate, basis);
    // A NaN or infinite result is refused rather than printed as text.
    if (!std::isfinite(interest)) {
        io.err << kNotFiniteResult << Qt::endl;
        return Refused;
    }
    io.out << numberText(interest) << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
