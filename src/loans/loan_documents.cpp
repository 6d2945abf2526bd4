#include "loans/loan_documents.h"

#include <QMenu>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "loans/contract_document.h"
#include "templates/contract_generation_window.h"
#include "templates/contract_templates.h"

namespace kelvane {

void fillTemplateMenu(QMenu* menu, const std::function<void(qint64)>& chosen) {
    menu->clear();
    for (const ContractTemplate& t : loanTemplates(DM().db())) {
        const qint64 id = t.ID;
        menu->addAction(t.ModName, menu, [chosen, id] { chosen(id); });
    }
}

void generateLoanContract(QWidget* parent, const ContractDocumentInput& input, qint64 templateId) {
    const QString output = contractDocumentPath(input.contract.loan.BillID);
    if (output.isEmpty()) {
        prompts().message(parent, QStringLiteral("贷款单号不能用作文件名，请先修改贷款单号！"));
        return;
    }
    state().placeholderList = contractPlaceholders(input);
    EditAHTDoc(parent, templateId, output, state().placeholderList);
}

}  // namespace kelvane
