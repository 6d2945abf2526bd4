#include "loans/loan_saving.h"

#include "frame/data_module.h"
#include "loans/loan_store.h"

namespace kelvane {

LoanPosting loanPostingOf(const Loan& loan) {
    LoanPosting p;
    p.loanId = loan.ID;
    p.billId = loan.BillID;
    p.borrowerId = loan.ClientID;
    p.total = loan.Total;
    p.desp = loan.desp;
    p.ywjb = loan.YWJB;
    return p;
}

bool storeLoan(LoanContract& contract, const LoanPostings& postings, QString* error) {
    Database& db = DM().db();
    // The store gives new rows their IDs; a rolled back save must not keep them.
    const LoanContract before = contract;
    Transaction tx(db);
    QString reason;
    bool ok = tx.active() && LoanStore(db).save(contract, &reason);
    if (ok && postings && !postings(contract)) {
        ok = false;
        // The posting routines roll back their own savepoints, which clears the
        // database's error text.
        reason = QStringLiteral("现金银行/现金明细记帐失败");
    }
    if (ok && !tx.commit()) {
        ok = false;
        reason = db.lastErrorMessage();
    }
    if (!ok) {
        tx.rollback();
        contract = before;
        if (error)
            *error = reason.isEmpty() ? db.lastErrorMessage() : reason;
    }
    return ok;
}

}  // namespace kelvane
