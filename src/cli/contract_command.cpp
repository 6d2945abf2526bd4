/*
 * Writes a loan's contract document from a stored template. The arguments are checked first, then
 * the --home database is opened and the loan's stored contract input is read. generateDocument
 * then fills the template's placeholders into the --out file. Missing or malformed arguments exit
 * with BadArguments and the usage; every failure after that exits with Refused.
 */
#include "cli/contract_command.h"

#include "cli/home_database.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "loans/contract_document.h"
#include "templates/document_generation.h"

namespace kelvane::cli {

int runContract(const QStringList& arguments, Io io) {
    static const char* usage =
        "usage: kelvane-cli contract --home DIR --loan BILLID --template ID --out FILE.docx";
    QString error;
    const auto args = parseArgs(arguments, {},
                                {QStringLiteral("home"), QStringLiteral("loan"),
                                 QStringLiteral("template"), QStringLiteral("out")},
                                &error);
    bool idOk = false;
    // A missing or non-numeric --template leaves idOk false, which the check below treats as a
    // usage error; a stray positional is also rejected there.
    const qint64 templateId = args ? args->value(QStringLiteral("template")).toLongLong(&idOk) : 0;
    if (!args || homeOf(*args).isEmpty() || !args->has(QStringLiteral("loan")) || !idOk ||
        args->value(QStringLiteral("out")).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(usage) : error) << Qt::endl;
        return BadArguments;
    }
    if (!openHomeDatabase(*args, io))
        return Refused;
    const auto input = storedContractInput(DM().db(), args->value(QStringLiteral("loan")), &error);
    if (!input) {
        // When reading the loan fails with no message of its own, a general database-read error
        // text is printed instead.
        io.err << (error.isEmpty() ? QStringLiteral("读取数据库发生错误！") : error) << Qt::endl;
        return Refused;
    }
    if (!generateDocument(templateId, args->value(QStringLiteral("out")),
                          contractPlaceholders(*input), &error)) {
        io.err << error << Qt::endl;
        return Refused;
    }
    return Ok;
}

}  // namespace kelvane::cli
