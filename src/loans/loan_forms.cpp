#include "loans/loan_forms.h"

#include "frame/capitals.h"
#include "frame/database.h"
#include "frame/number_format.h"
#include "frame/program_folder.h"
#include "loans/loan_records.h"

namespace kelvane {

namespace {

struct PrintedForm {
    LoanForm form;
    const char* name;
    const char* file;
    const char* title;  // after the firm's name in "TextEntName"; none when empty
    bool regionOffset;
};

const PrintedForm kForms[] = {
    {LoanForm::Contract, "contract", "RPT/Cust/DKBill.RAV", "", true},
    {LoanForm::Receipt, "receipt", "RPT/Cust/DKDJ_All.rav", "借款凭条", true},
    {LoanForm::ReceiptPreprinted, "receipt-preprinted", "RPT/Cust/DKDJ_All_T.rav", "", true},
    {LoanForm::Voucher, "voucher", "RPT/Cust/DKDJ_HK.rav", "还款凭证", false},
    {LoanForm::Schedule, "schedule", "RPT/Cust/DKFQYD.rav", "", true},
};

const PrintedForm& printedForm(LoanForm form) {
    for (const PrintedForm& s : kForms)
        if (s.form == form)
            return s;
    return kForms[0];
}

// Every column of the first row, by name, into the map (with a prefix).
void addRow(const QueryResult& r, const QString& prefix, QVariantMap& map) {
    if (r.rows.isEmpty())
        return;
    for (int c = 0; c < r.columns.size(); ++c)
        map.insert(prefix + r.columns.at(c), r.rows.first().value(c));
}

}  // namespace

std::optional<LoanForm> loanFormNamed(const QString& name) {
    for (const PrintedForm& s : kForms)
        if (name == QLatin1String(s.name))
            return s.form;
    return std::nullopt;
}

std::optional<ReportLayout> loanFormLayout(LoanForm form, const Parameters& params,
                                           QString* error) {
    const PrintedForm& printed = printedForm(form);
    auto layout = loadReportLayout(ProgramPath(QString::fromLatin1(printed.file)),
                                   QStringLiteral("Report1.Page1"), error);
    if (!layout)
        return std::nullopt;
    if (*printed.title)
        layout->setText(QStringLiteral("TextEntName"),
                        params.EntName + QString::fromUtf8(printed.title));
    // The margin is kept in millimetres; the forms place the region by it.
    if (ReportRegion* region = layout->region(QStringLiteral("Region1"));
        region && printed.regionOffset)
        region->box.moveLeft(params.PZLeftStep);
    return layout;
}

std::optional<ReportData> loanReportData(Database& db, qint64 loanId, const QDate& today,
                                         QString* error) {
    ReportData data;
    QueryResult loan, borrower, para, lines;
    if (!db.select(QStringLiteral("Select * from TDKMain where ID=?"), {loanId}, loan, error))
        return std::nullopt;
    if (loan.rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("打印之前，请首先保存当前单据！");
        return std::nullopt;
    }
    addRow(loan, QString(), data.values);
    if (!db.select(QStringLiteral("Select Name as ClientName, LinkName, BankNo, Bank, Tel, Mobile, "
                                  "SFCode as ZJCode, Address from TBuy where ID=?"),
                   {data.values.value(QStringLiteral("ClientID"))}, borrower, error) ||
        !db.select(QStringLiteral("Select * from TPara"), {}, para, error) ||
        !db.select(QStringLiteral("Select * from TDKYDDetail where MainID=? Order by ID"), {loanId},
                   lines, error))
        return std::nullopt;
    addRow(borrower, QString(), data.values);
    addRow(para, QStringLiteral("TPara."), data.values);
    const double total = data.values.value(QStringLiteral("Total")).toDouble();
    data.values.insert(QStringLiteral("TotalDX"),
                       AmountToCapitals(formatNumber(total, QStringLiteral("0.00")).toDouble()));
    data.values.insert(QStringLiteral("OcrYear"), today.toString(QStringLiteral("yyyy")));
    data.values.insert(QStringLiteral("OcrMonth"), today.toString(QStringLiteral("MM")));
    data.values.insert(QStringLiteral("OcrDay"), today.toString(QStringLiteral("dd")));
    const int unit = data.values.value(QStringLiteral("LLType")).toInt();
    data.values.insert(QStringLiteral("LLTypeName"), unit == UnitDay ? QStringLiteral("天")
                                                     : unit == UnitCustom
                                                         ? QString()
                                                         : rateUnitCaptions().value(unit));
    for (const QVariantList& row : lines.rows) {
        QVariantMap line;
        for (int c = 0; c < lines.columns.size(); ++c)
            line.insert(lines.columns.at(c), row.value(c));
        data.lines.append(line);
    }
    return data;
}

}  // namespace kelvane
