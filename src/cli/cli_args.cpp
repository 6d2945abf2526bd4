#include "cli/cli_args.h"

#include <charconv>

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
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace kelvane::cli
