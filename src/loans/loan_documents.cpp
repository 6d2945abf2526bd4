/*
 * Connects the loan editor to document output: it fills the template menu, generates the Word
 * contract and previews printed forms. Template choice and print targets arrive as callbacks, so
 * the chosen template ID and the loan ID are read only when a menu entry is triggered. Contract
 * generation stores the placeholder list in the shared process state before handing it to the
 * generation window.
 */
#include "loans/loan_documents.h"

#include <QMenu>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/report_preview.h"
#include "loans/contract_document.h"
#include "templates/contract_generation_window.h"
#include "templates/contract_templates.h"

namespace kelvane {

// The menu is cleared first, so opening it repeatedly does not pile up entries.
void fillTemplateMenu(QMenu* menu, const std::function<void(qint64)>& chosen) {
    menu->clear();
    for (const ContractTemplate& t : loanTemplates(DM().db())) {
        // Copying the ID per iteration gives each action its own template rather than the loop's
        // last one.
        const qint64 id = t.ID;
        menu->addAction(t.ModName, menu, [chosen, id] { chosen(id); });
    }
}

void generateLoanContract(QWidget* parent, const ContractDocumentInput& input, qint64 templateId) {
    // An empty path means the loan number cannot serve as a file name. The function stops before
    // the shared placeholder list is touched.
    const QString output = contractDocumentPath(input.contract.loan.BillID);
    if (output.isEmpty()) {
        prompts().message(parent, QStringLiteral("贷款单号不能用作文件名，请先修改贷款单号！"));
        return;
    }
    // Overwrites the process-wide list on every generation, so it always matches the loan just
    // sent to the window.
    state().placeholderList = contractPlaceholders(input);
    EditAHTDoc(parent, templateId, output, state().placeholderList);
}

void printLoanForm(QWidget* parent, qint64 loanId, LoanForm form) {
    // The layout and the data are both fetched inside callbacks, so nothing is read until the
    // preview asks for it.
    previewPrintedForm(
        parent, loanId,
        [form](QString* error) { return loanFormLayout(form, state().params, error); },
        [loanId](QString* error) {
            // The report data is built as of the day the preview runs.
            return loanReportData(DM().db(), loanId, QDate::currentDate(), error);
        });
}

QMenu* billPrintMenu(QWidget* parent, const std::function<qint64()>& loanId) {
    // The menu is parented to `parent`, which owns and deletes it.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu6"));
    QMenu* receipt = menu->addMenu(QStringLiteral("借款凭条1"));
    // Turns a form into a zero-argument slot that calls loanId() at click time. This way a loan
    // saved after the menu was built prints under its new ID.
    const auto print = [parent, loanId](LoanForm form) {
        return [parent, loanId, form] { printLoanForm(parent, loanId(), form); };
    };
    receipt->addAction(QStringLiteral("全打"), parent, print(LoanForm::Receipt))
        ->setObjectName(QStringLiteral("N1"));
    receipt->addAction(QStringLiteral("套打"), parent, print(LoanForm::ReceiptPreprinted))
        ->setObjectName(QStringLiteral("N2"));
    QAction* voucher =
        menu->addAction(QStringLiteral("还款凭证"), parent, print(LoanForm::Voucher));
    voucher->setObjectName(QStringLiteral("N3"));
    // The voucher entry is built and named but stays hidden.
    voucher->setVisible(false);
    return menu;
}

}  // namespace kelvane
