#include "cli/print_command.h"

#include <QDate>

#include "cli/home_database.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "loans/loan_forms.h"

namespace kelvane::cli {

int runPrint(const QStringList& arguments, Io io) {
    static const char* usage =
        "usage: kelvane-cli print --home DIR --loan BILLID "
        "--form contract|receipt|receipt-preprinted|voucher|schedule --pdf FILE.pdf";
    QString error;
    const auto args = parseArgs(arguments, {},
                                {QStringLiteral("home"), QStringLiteral("loan"),
                                 QStringLiteral("form"), QStringLiteral("pdf")},
                                &error);
    const auto form = args ? loanFormNamed(args->value(QStringLiteral("form"))) : std::nullopt;
    if (!args || homeOf(*args).isEmpty() || !args->has(QStringLiteral("loan")) || !form ||
        args->value(QStringLiteral("pdf")).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(usage) : error) << Qt::endl;
        return BadArguments;
    }
    if (!openHomeDatabase(*args, io))
        return Refused;
    const QString loanId =
        DM().GetDataBySQL(QStringLiteral("Select ID from TDKMain where BillID=?"),
                          {args->value(QStringLiteral("loan"))});
    if (loanId.isEmpty()) {
        io.err
            << QStringLiteral("没有贷款单号为“%1”的贷款！").arg(args->value(QStringLiteral("loan")))
            << Qt::endl;
        return Refused;
    }
    const auto layout = loanFormLayout(*form, DM().para(), &error);
    const auto data =
        layout ? loanReportData(DM().db(), loanId.toLongLong(), QDate::currentDate(), &error)
               : std::nullopt;
    if (!layout || !data ||
        !writeReportPdf(*layout, *data, args->value(QStringLiteral("pdf")), &error)) {
        io.err << error << Qt::endl;
        return Refused;
    }
    return Ok;
}

}  // namespace kelvane::cli
