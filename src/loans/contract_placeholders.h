#pragma once

#include <QDate>
#include <QStringList>

#include "frame/parameters.h"
#include "frame/placeholder_list.h"
#include "loans/loan_records.h"

namespace kelvane {

// The loan's own borrower as the contract names it: name, number and mobile as
// the editor shows them, address and employer from the borrower's record.
struct ContractBorrower {
    QString name;
    QString idNumber;
    QString mobile;
    QString address;
    QString company;
};

struct ContractDocumentInput {
    LoanContract contract;  // header, lines in ID order, parties, outside lenders
    ContractBorrower borrower;
    Parameters params;
    QDate today;
};

// The placeholders of a loan contract with their values, in the order documents
// are filled. Placeholders with several values (everybody's names, schedule
// sentences, information blocks) are chains: every value but the last ends with
// its separator and the placeholder again, so each replacement leaves the
// placeholder for the next value. A chain without values gives the placeholder
// an empty value, so no bare placeholder is left in the document.
PlaceholderList contractPlaceholders(const ContractDocumentInput& input);

// One sentence per line telling what is paid by when (GetYDText): interest paid
// in advance when the first line falls on the loan date, else in arrears.
QStringList GetYDText(const QDate& loanDate, const QList<LoanLine>& lines);

// "2024年1月10日".
QString contractDateText(const QDate& date);

}  // namespace kelvane
