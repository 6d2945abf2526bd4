#pragma once

#include <functional>

#include "loans/contract_placeholders.h"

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

}  // namespace kelvane
