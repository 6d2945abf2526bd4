#pragma once

#include <functional>

#include "loans/contract_placeholders.h"
#include "loans/loan_forms.h"

class QMenu;
class QWidget;

namespace kelvane {

// Refills the menu of "Word合同生成" with one entry per loan template (by name);
// choosing one calls `chosen` with the template's ID. An unreadable list gives
// an empty menu.
void fillTemplateMenu(QMenu* menu, const std::function<void(qint64)>& chosen);

// Generates the loan's contract from the template: the placeholder list is
// built from the editor's current rows, kept as the process's list and handed
// to the generation window, which saves to DB/<loan number>.docx.
void generateLoanContract(QWidget* parent, const ContractDocumentInput& input, qint64 templateId);

// Previews a printed form of a stored loan (loanId not negative, else the
// operator is asked to save first); a missing layout is told, not printed.
void printLoanForm(QWidget* parent, qint64 loanId, LoanForm form);

// The menu of "单据打印": "借款凭条1" with "全打" and "套打", and the hidden
// "还款凭证"; each prints the loan that loanId gives at the time.
QMenu* billPrintMenu(QWidget* parent, const std::function<qint64()>& loanId);

}  // namespace kelvane
