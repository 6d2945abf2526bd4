/*
 * Parses exactly one AMOUNT positional and an optional --document flag, then prints the amount in
 * Chinese capitals: the contract form by default, the document form when the flag is given.
 */
#include "cli/capitals_command.h"

#include <cmath>

#include "frame/capitals.h"

namespace kelvane::cli {

int runCapitals(const QStringList& arguments, Io io) {
    QString error;
    const auto args = parseArgs(arguments, {QStringLiteral("document")}, {}, &error);
    bool ok = false;
    const double amount =
        args && args->positionals.size() == 1 ? args->positionals.first().toDouble(&ok) : 0;
    if (!ok || !std::isfinite(amount)) {
        io.err << (error.isEmpty()
                       ? QStringLiteral("usage: kelvane-cli capitals [--document] AMOUNT")
                       : error)
               << Qt::endl;
        return BadArguments;
    }
    if (!args->flags.contains(QStringLiteral("document"))) {
        io.out << AmountToCapitals(amount) << Qt::endl;
        return Ok;
    }
    const QString text = AmountToCapitalsZheng(amount);
    // An empty text marks an amount the document form does not cover, and this is Refused rather
    // than treated as a usage error.
    if (text.isEmpty()) {
        io.err << "the document variant covers amounts from 0 to 999999999.99" << Qt::endl;
        return Refused;
    }
    io.out << text << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
