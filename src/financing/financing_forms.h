#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "financing/financing_records.h"
#include "frame/parameters.h"
#include "frame/report_engine.h"

namespace kelvane {

class Database;

// The printed forms of a financing contract.
enum class FinancingForm { List, ListWithDays, Receipt, ReceiptPreprinted };

// By the command line's names: list, list-days, receipt, receipt-preprinted.
std::optional<FinancingForm> financingFormNamed(const QString& name);

// The contract's term as the forms print it: whole periods of its rate unit
// between the financing and maturity dates (half to even) followed by the
// unit's name, "0自定" for a custom period, "活期" without maturity.
QString financingTerm(const FinancingMain& contract);

// The form's layout from RPT/Cust with the form's settings applied, the
// maturity in "TextRZEnd" and, on the preprinted receipt, the term in "TextGQ".
// nullopt with the message to show when the file or its page is missing.
std::optional<ReportLayout> financingFormLayout(FinancingForm form, const FinancingMain& contract,
                                                const Parameters& params, QString* error = nullptr);

// What the forms print: the contract row with its lender's particulars and its
// computed values (TotalDX, OcrYear, OcrMonth, OcrDay, LLTypeName, YearRate,
// GQ), the TPara row as "TPara.<column>", and the lines in ID order with their
// state's name (GHStuName). nullopt when the contract cannot be read.
std::optional<ReportData> financingReportData(Database& db, qint64 contractId, const QDate& today,
                                              QString* error = nullptr);

}  // namespace kelvane
