/*
 * Writes one printed form of a loan or a financing contract to a PDF. runPrint requires exactly
 * one of --loan or --financing, with a form name valid for that side, and opens the home database.
 * It then builds a PrintJob: the bill ID is looked up to its row ID, the layout is made from the
 * stored parameters, and, only if that works, the report data is built as of today. The first step
 * that fails leaves its message in the job's error, which runPrint prints instead of writing the
 * PDF.
 */
#include "cli/print_command.h"

#include <QDate>

#include "cli/home_database.h"
#include "financing/financing_forms.h"
#include "financing/financing_store.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "loans/loan_forms.h"

namespace kelvane::cli {

namespace {

// The form to print, ready, or the message why not.
struct PrintJob {
    // The job is ready only when both layout and data are set; either one missing means error
    // holds the reason.
    std::optional<ReportLayout> layout;
    std::optional<ReportData> data;
    QString error;
};

PrintJob loanJob(const QString& billId, LoanForm form) {
    PrintJob job;
    const QString id =
        DM().GetDataBySQL(QStringLiteral("Select ID from TDKMain where BillID=?"), {billId});
    // An empty ID is taken as no loan with that bill ID, and the layout is not attempted.
    if (id.isEmpty()) {
        job.error = QStringLiteral("没有贷款单号为“%1”的贷款！").arg(billId);
        return job;
    }
    job.layout = loanFormLayout(form, DM().para(), &job.error);
    // The report data is built only when the layout succeeded, so error keeps the first failure's
    // message.
    if (job.layout)
        job.data = loanReportData(DM().db(), id.toLongLong(), QDate::currentDate(), &job.error);
    return job;
}

PrintJob financingJob(const QString& billId, FinancingForm form) {
    PrintJob job;
    const QString id =
        DM().GetDataBySQL(QStringLiteral("Select ID from TRZMain where BillID=?"), {billId});
    // loadMain is called only when the bill ID was found, and it can fail with its own error text.
    const std::optional<FinancingMain> contract =
        id.isEmpty() ? std::nullopt
                     : FinancingStore(DM().db()).loadMain(id.toLongLong(), &job.error);
    if (!contract) {
        // The not-found message is used only when loadMain set no error, so a load failure keeps
        // its own text.
        if (job.error.isEmpty())
            job.error = QStringLiteral("没有融资单号为“%1”的融资！").arg(billId);
        return job;
    }
    job.layout = financingFormLayout(form, *contract, DM().para(), &job.error);
    if (job.layout)
        job.data = financingReportData(DM().db(), contract->ID, QDate::currentDate(), &job.error);
    return job;
}

}  // namespace

int runPrint(const QStringList& arguments, Io io) {
    static const char* usage =
        "usage: kelvane-cli print --home DIR (--loan BILLID --form "
        "contract|receipt|receipt-preprinted|voucher|schedule | --financing BILLID --form "
        "list|list-days|receipt|receipt-preprinted) --pdf FILE.pdf";
    QString error;
    const auto args =
        parseArgs(arguments, {},
                  {QStringLiteral("home"), QStringLiteral("loan"), QStringLiteral("financing"),
                   QStringLiteral("form"), QStringLiteral("pdf")},
                  &error);
    const bool loan = args && args->has(QStringLiteral("loan"));
    const bool financing = args && args->has(QStringLiteral("financing"));
    const QString formName = args ? args->value(QStringLiteral("form")) : QString();
    // Both lookups run on the same name; only the one for the side that was chosen is checked
    // below.
    const auto loanForm = loanFormNamed(formName);
    const auto financingForm = financingFormNamed(formName);
    // loan == financing catches both --loan and --financing given at once as well as neither
    // given.
    if (!args || homeOf(*args).isEmpty() || loan == financing || (loan && !loanForm) ||
        (financing && !financingForm) || args->value(QStringLiteral("pdf")).isEmpty() ||
        !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(usage) : error) << Qt::endl;
        return BadArguments;
    }
    if (!openHomeDatabase(*args, io))
        return Refused;
    const PrintJob job =
        loan ? loanJob(args->value(QStringLiteral("loan")), *loanForm)
             : financingJob(args->value(QStringLiteral("financing")), *financingForm);
    // Starts from the job's error so a build failure is printed; writeReportPdf sets its own
    // message if writing fails.
    error = job.error;
    if (!job.layout || !job.data ||
        !writeReportPdf(*job.layout, *job.data, args->value(QStringLiteral("pdf")), &error)) {
        io.err << error << Qt::endl;
        return Refused;
    }
    return Ok;
}

}  // namespace kelvane::cli
