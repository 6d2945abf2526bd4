/*
 * Pairs each printed loan form with its command-line name and report file, and gathers the values
 * the forms print. loanFormNamed and printedForm search kForms in order. loanReportData reads the
 * loan, its borrower, the TPara settings and the lines, and merges the rows into one value map
 * before adding the computed contract values.
 */
#include "loans/loan_forms.h"

#include "frame/database.h"
#include "loans/printed_form.h"

namespace kelvane {

namespace {

struct LoanPrintedForm {
    LoanForm form;
    const char* name;
    PrintedForm printed;
};

// Each LoanForm has one entry; a form left out of this table silently prints with the contract's
// settings.
const LoanPrintedForm kForms[] = {
    {LoanForm::Contract, "contract", {"RPT/Cust/DKBill.RAV", "", true}},
    {LoanForm::Receipt, "receipt", {"RPT/Cust/DKDJ_All.rav", "借款凭条", true}},
    {LoanForm::ReceiptPreprinted, "receipt-preprinted", {"RPT/Cust/DKDJ_All_T.rav", "", true}},
    {LoanForm::Voucher, "voucher", {"RPT/Cust/DKDJ_HK.rav", "还款凭证", false}},
    {LoanForm::Schedule, "schedule", {"RPT/Cust/DKFQYD.rav", "", true}},
};

const PrintedForm& printedForm(LoanForm form) {
    for (const LoanPrintedForm& s : kForms)
        if (s.form == form)
            return s.printed;
    // Fallback for a form not found above: the first entry, the contract.
    return kForms[0].printed;
}

}  // namespace

std::optional<LoanForm> loanFormNamed(const QString& name) {
    for (const LoanPrintedForm& s : kForms)
        if (name == QLatin1String(s.name))
            return s.form;
    return std::nullopt;
}

std::optional<ReportLayout> loanFormLayout(LoanForm form, const Parameters& params,
                                           QString* error) {
    return printedFormLayout(printedForm(form), params, error);
}

std::optional<ReportData> loanReportData(Database& db, qint64 loanId, const QDate& today,
                                         QString* error) {
    ReportData data;
    QueryResult loan, borrower, para, lines;
    if (!db.select(QStringLiteral("Select * from TDKMain where ID=?"), {loanId}, loan, error))
        return std::nullopt;
    // An empty result is not a query failure, so the message asking to save first is set here.
    if (loan.rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("打印之前，请首先保存当前单据！");
        return std::nullopt;
    }
    // The loan row is merged first because the borrower query below takes ClientID from the merged
    // values.
    addReportRow(loan, QString(), data.values);
    if (!db.select(QStringLiteral("Select Name as ClientName, LinkName, BankNo, Bank, Tel, Mobile, "
                                  "SFCode as ZJCode, Address from TBuy where ID=?"),
                   {data.values.value(QStringLiteral("ClientID"))}, borrower, error) ||
        !db.select(QStringLiteral("Select * from TPara"), {}, para, error) ||
        !db.select(QStringLiteral("Select * from TDKYDDetail where MainID=? Order by ID"), {loanId},
                   lines, error))
        return std::nullopt;
    addReportRow(borrower, QString(), data.values);
    // TPara columns get the "TPara." prefix so they cannot overwrite loan or borrower values of
    // the same name.
    addReportRow(para, QStringLiteral("TPara."), data.values);
    // Total and LLType come from the loan row merged above.
    addContractFormValues(data.values.value(QStringLiteral("Total")).toDouble(),
                          data.values.value(QStringLiteral("LLType")).toInt(), today, data.values);
    addReportLines(lines, data.lines);
    return data;
}

}  // namespace kelvane
