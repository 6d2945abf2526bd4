#pragma once

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kelvane::cli {

// Exit codes of every command.
enum Exit { Ok = 0, Refused = 1, BadArguments = 2 };

// Options of one command: "--name value" pairs, bare "--flag"s and positionals.
struct Args {
    QMap<QString, QString> options;
    QSet<QString> flags;
    QStringList positionals;

    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name, const QString& fallback = QString()) const {
        return options.value(name, fallback);
    }
};

// Parses arguments; flagNames lists the options that take no value, valueNames
// those that take one. Anything else is an error (message in *error).
std::optional<Args> parseArgs(const QStringList& arguments, const QSet<QString>& flagNames,
                              const QSet<QString>& valueNames, QString* error);

// Reads typed option values. The first missing, malformed or out-of-range
// option is kept in error(); later reads then give their fallback.
class OptionReader {
  public:
    explicit OptionReader(const Args& args) : args_(args) {}

    // An amount of money from 0 to kMaxAmount; `fallback` when absent (absent and
    // no fallback is an error).
    double amount(const QString& name, std::optional<double> fallback = std::nullopt);
    // A rate in percent from 0 to kMaxRate.
    double rate(const QString& name, std::optional<double> fallback = std::nullopt);
    // A whole number within [min, max].
    int integer(const QString& name, int min, int max, std::optional<int> fallback = std::nullopt);
    // A date "yyyy-MM-dd" from kEarliestDate to kLatestDate.
    QDate date(const QString& name, std::optional<QDate> fallback = std::nullopt);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Writes the first failure and gives the exit code: BadArguments (with the
    // usage) for a missing or malformed option, Refused for a well-formed value
    // the system does not take.
    int report(QTextStream& err, const char* usage) const;

  private:
    bool present(const QString& name, bool hasFallback);
    double boundedNumber(const QString& name, std::optional<double> fallback,
                         bool (*inRange)(double), const QString& outOfRange);
    void fail(Exit kind, const QString& message);

    const Args& args_;
    QString error_;
    Exit failure_ = Ok;
};

// Streams the commands write to.
struct Io {
    QTextStream& out;
    QTextStream& err;
};

// The program folder of a command: --home DIR, else KELVANE_HOME; empty when neither.
QString homeOf(const Args& args);

// Shortest text that reads back as the same double; empty for infinities and NaN.
QString numberText(double value);

}  // namespace kelvane::cli
