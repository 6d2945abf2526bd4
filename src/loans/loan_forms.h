#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "frame/parameters.h"
#include "frame/report_engine.h"

namespace kelvane {

class Database;

// The printed forms of a loan.
enum class LoanForm { Contract, Receipt, ReceiptPreprinted, Voucher, Schedule };

// By the command line's names: contract, receipt, receipt-preprinted, voucher,
// schedule.
std::optional<LoanForm> loanFormNamed(const QString& name);

// The form's layout from RPT/Cust with the form's settings applied: the title
// "TextEntName" (the firm's name and the form's name) and, for the forms that
// take it, region "Region1" moved right by the margin PZLeftStep (mm). nullopt
// with the message to show when the file or its page "Report1.Page1" is missing.
std::optional<ReportLayout> loanFormLayout(LoanForm form, const Parameters& params,
                                           QString* error = nullptr);

// What the forms print: the loan row with its borrower's particulars and its
// computed values (TotalDX, OcrYear, OcrMonth, OcrDay, LLTypeName), the TPara
// row as "TPara.<column>", and the loan's lines in ID order. nullopt when the
// loan cannot be read (error says why).
std::optional<ReportData> loanReportData(Database& db, qint64 loanId, const QDate& today,
                                         QString* error = nullptr);

}  // namespace kelvane
