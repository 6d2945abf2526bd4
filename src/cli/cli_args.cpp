/*
 * Turns a command's argument list into Args, then reads typed, range-checked values out of it.
 * parseArgs splits the arguments into positionals, bare flags and valued options. OptionReader
 * reads options one at a time and keeps only the first failure, so a command can read all of its
 * options, check ok() once, and then call report(). homeOf picks the program folder, and
 * numberText prints doubles for output.
 */
#include "cli/cli_args.h"
#include "frame/date_text.h"

#include <charconv>
#include <cmath>

#include "frame/input_limits.h"

namespace kelvane::cli {

std::optional<Args> parseArgs(const QStringList& arguments, const QSet<QString>& flagNames,
                              const QSet<QString>& valueNames, QString* error) {
    Args args;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Anything that does not start with "--" is a positional, and so is a lone "--". A
        // negative number such as -5 is therefore a positional too.
        if (!a.startsWith(QLatin1String("--")) || a.size() == 2) {
            args.positionals << a;
            continue;
        }
        const QString name = a.mid(2);
        if (flagNames.contains(name)) {
            args.flags.insert(name);
        } else if (valueNames.contains(name)) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("--%1 needs a value").arg(name);
                return std::nullopt;
            }
            // The value is simply the next argument, whatever it looks like, so "--loans --seed"
            // takes "--seed" as the value. A repeated option keeps its last value.
            args.options.insert(name, arguments[++i]);
        } else {
            *error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
    }
    return args;
}

void OptionReader::fail(Exit kind, const QString& message) {
    // Only the first failure is kept: later reads still run, but the stored message and exit kind
    // do not change.
    if (!error_.isEmpty())
        return;
    error_ = message;
    failure_ = kind;
}

bool OptionReader::present(const QString& name, bool hasFallback) {
    if (args_.has(name))
        return true;
    if (!hasFallback)
        fail(BadArguments, QStringLiteral("--%1 is required").arg(name));
    return false;
}

double OptionReader::boundedNumber(const QString& name, std::optional<double> fallback,
                                   bool (*inRange)(double), const QString& outOfRange) {
    // When the option is absent and there is a fallback, the fallback is returned with no error;
    // absent with no fallback records the error and returns 0.
    if (!present(name, fallback.has_value()))
        return fallback.value_or(0);
    bool ok = false;
    const double v = args_.value(name).toDouble(&ok);
    if (!ok) {
        fail(BadArguments, QStringLiteral("--%1 needs a number").arg(name));
        return 0;
    }
    if (!inRange(v)) {
        fail(Refused, QStringLiteral("--%1: %2").arg(name, outOfRange));
        return 0;
    }
    return v;
}

double OptionReader::amount(const QString& name, std::optional<double> fallback) {
    return boundedNumber(name, fallback, amountInRange, kAmountOutOfRange);
}

double OptionReader::rate(const QString& name, std::optional<double> fallback) {
    return boundedNumber(name, fallback, rateInRange, kRateOutOfRange);
}

int OptionReader::integer(const QString& name, int min, int max, std::optional<int> fallback) {
    if (!present(name, fallback.has_value()))
        return fallback.value_or(min);
    bool ok = false;
    const int v = args_.value(name).toInt(&ok);
    // An out-of-range number is still returned as v while ok() turns false; text that does not
    // parse returns min.
    if (!ok || v < min || v > max)
        fail(BadArguments,
             QStringLiteral("--%1 needs a whole number from %2 to %3").arg(name).arg(min).arg(max));
    return ok ? v : min;
}

QDate OptionReader::date(const QString& name, std::optional<QDate> fallback) {
    if (!present(name, fallback.has_value()))
        return fallback.value_or(QDate());
    // A date that is invalid or out of range is still returned as it is; the caller learns of the
    // problem only through ok().
    const QDate d = dateFromText(args_.value(name));
    if (!d.isValid())
        fail(BadArguments, QStringLiteral("--%1 needs a date yyyy-MM-dd").arg(name));
    else if (!dateInRange(d))
        fail(Refused, QStringLiteral("--%1: %2").arg(name, kDateOutOfRange));
    return d;
}

int OptionReader::report(QTextStream& err, const char* usage) const {
    err << error_ << "\n";
    // The usage is added only for BadArguments; a Refused value was well formed.
    if (failure_ == BadArguments)
        err << usage << "\n";
    err.flush();
    return failure_;
}

QString homeOf(const Args& args) {
    if (args.has(QStringLiteral("home")))
        return args.value(QStringLiteral("home"));
    return qEnvironmentVariable("KELVANE_HOME");
}

QString numberText(double value) {
    // A value that is not finite is no number to print.
    if (!std::isfinite(value))
        return QString();
    // Plain decimals for the amounts and rates of this business; exponents only
    // where a plain form would be unreadably long.
    const double magnitude = std::fabs(value);
    // Example: 0.00001234 is at least 1e-6 and prints in fixed form as 0.00001234, while 1e20 is
    // too large and prints in the shortest round-trip form as 1e+20.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    char buffer[400];
    const auto result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace kelvane::cli
