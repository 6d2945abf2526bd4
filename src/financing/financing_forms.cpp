/*
 * Builds what a financing contract's printed forms need. A table ties each form to its
 * command-line name and its report file. The layout is loaded from that file and given the
 * maturity text. The data is read from the contract, its lender, the TPara settings and its lines,
 * with a few computed values added. financingFormLayout and financingReportData do not depend on
 * each other, so a print pairs one of each for the same contract.
 */
#include "financing/financing_forms.h"

#include <cmath>

#include "financing/financing_store.h"
#include "frame/database.h"
#include "frame/number_format.h"
#include "loans/printed_form.h"

namespace kelvane {

namespace {

// One row per form; kForms is searched in order both by form and by name, so the first matching
// row wins.
struct FinancingPrintedForm {
    FinancingForm form;
    const char* name;
    PrintedForm printed;
};

const FinancingPrintedForm kForms[] = {
    {FinancingForm::List, "list", {"RPT/Cust/RZBill.RAV", "", true}},
    {FinancingForm::ListWithDays, "list-days", {"RPT/Cust/RZBill_Days.RAV", "", true}},
    {FinancingForm::Receipt, "receipt", {"RPT/Cust/RZDZ1_All.rav", "存款融资凭条", true}},
    {FinancingForm::ReceiptPreprinted,
     "receipt-preprinted",
     {"RPT/Cust/RZDZ1_All_T.rav", "", true}},
};

// A form with no row falls back to the first entry, the list.
const PrintedForm& printedForm(FinancingForm form) {
    for (const FinancingPrintedForm& f : kForms)
        if (f.form == form)
            return f.printed;
    return kForms[0].printed;
}

// A contract without a valid RZEnd prints as a demand one.
QString maturityText(const FinancingMain& m) {
    return m.RZEnd.isValid() ? m.RZEnd.toString(QStringLiteral("yyyy-MM-dd"))
                             : QStringLiteral("活期");
}

// The rate per year for the units that have a fixed length; none for a custom one.
QVariant yearRate(int unit, double rate) {
    // Indexed by rate unit in the order day, month, quarter, year, ten days, fifteen days, the
    // same order unitText uses for the IOU; for example a monthly rate of 0.5 gives 6 per year.
    static const double periodsPerYear[] = {365, 12, 4, 1, 36, 24};
    if (unit < 0 || unit >= UnitCustom)
        return QVariant();
    return rate * periodsPerYear[unit];
}

}  // namespace

std::optional<FinancingForm> financingFormNamed(const QString& name) {
    for (const FinancingPrintedForm& f : kForms)
        if (name == QLatin1String(f.name))
            return f.form;
    return std::nullopt;
}

QString financingTerm(const FinancingMain& m) {
    if (!m.RZEnd.isValid())
        return QStringLiteral("活期");
    // Days per unit, in the same index order. The term is the day span divided by this, rounded to
    // nearest with halves to even: 45 days at a monthly rate gives 1.5, which becomes 2, and 75
    // days gives 2.5, which also becomes 2.
    static const int unitDays[] = {1, 30, 91, 365, 10, 15};
    const QStringList names = rateUnitCaptions();
    // A custom unit has no fixed length, so its term always prints as zero periods followed by the
    // custom caption.
    if (m.LLType < 0 || m.LLType >= UnitCustom)
        return QStringLiteral("0") + names.value(UnitCustom);
    const double periods = double(m.RZStart.daysTo(m.RZEnd)) / unitDays[m.LLType];
    return QString::number(qint64(std::nearbyint(periods))) + names.value(m.LLType);
}

std::optional<ReportLayout> financingFormLayout(FinancingForm form, const FinancingMain& contract,
                                                const Parameters& params, QString* error) {
    // When the file or its page is missing, the message from printedFormLayout stays in error.
    auto layout = printedFormLayout(printedForm(form), params, error);
    if (!layout)
        return std::nullopt;
    layout->setText(QStringLiteral("TextRZEnd"), maturityText(contract));
    if (form == FinancingForm::ReceiptPreprinted)
        layout->setText(QStringLiteral("TextGQ"), maturityText(contract));
    return layout;
}

std::optional<ReportData> financingReportData(Database& db, qint64 contractId, const QDate& today,
                                              QString* error) {
    // The contract is read through the store first, so an unsaved contract gets the save-first
    // message whenever the store gives no message of its own.
    const std::optional<FinancingMain> contract = FinancingStore(db).loadMain(contractId, error);
    if (!contract) {
        if (error && error->isEmpty())
            *error = QStringLiteral("打印之前，请首先保存当前单据！");
        return std::nullopt;
    }
    ReportData data;
    QueryResult main, lender, para, lines;
    // Any failing query ends with nothing returned, leaving the database's message in error.
    if (!db.select(QStringLiteral("Select * from TRZMain where ID=?"), {contractId}, main, error) ||
        !db.select(QStringLiteral("Select ClientName, LinkName, Address, Tele as Tel, BankNo as "
                                  "ZJCode, MobileCode from TProvider where ID=?"),
                   {contract->ClientID}, lender, error) ||
        !db.select(QStringLiteral("Select * from TPara"), {}, para, error) ||
        !db.select(QStringLiteral("Select *, case GHStu when 1 then '已还' else '未还' end as "
                                  "GHStuName from TRZDetail where MainID=? Order by ID"),
                   {contractId}, lines, error))
        return std::nullopt;
    // Contract and lender columns go in without a prefix; the settings row gets "TPara." so its
    // names stay apart.
    addReportRow(main, QString(), data.values);
    addReportRow(lender, QString(), data.values);
    addReportRow(para, QStringLiteral("TPara."), data.values);
    const FinancingMain& m = *contract;
    addContractFormValues(m.Total, m.LLType, today, data.values);
    data.values.insert(QStringLiteral("YearRate"), yearRate(m.LLType, m.LLRate));
    data.values.insert(QStringLiteral("GQ"), financingTerm(m));
    addReportLines(lines, data.lines);
    return data;
}

}  // namespace kelvane
