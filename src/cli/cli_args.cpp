#include "cli/cli_args.h"

#include <charconv>
#include <cmath>

namespace kelvane::cli {

std::optional<Args> parseArgs(const QStringList& arguments, const QSet<QString>& flagNames,
                              const QSet<QString>& valueNames, QString* error) {
    Args args;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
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
            args.options.insert(name, arguments[++i]);
        } else {
            *error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
    }
    return args;
}

QString homeOf(const Args& args) {
    if (args.has(QStringLiteral("home")))
        return args.value(QStringLiteral("home"));
    return qEnvironmentVariable("KELVANE_HOME");
}

QString numberText(double value) {
    // Plain decimals for the amounts and rates of this business; exponents only
    // where a plain form would be unreadably long.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    char buffer[400];
    const auto result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace kelvane::cli
