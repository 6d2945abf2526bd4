/*
 * Carries out register actions on a whole loan through the shared data module: counting lines that
 * received money, deleting, making effective, wasting, and setting status marks. Actions that
 * touch two tables or post to the ledger run inside atomically, so the posting and the flag change
 * go together; each mark is a single UPDATE.
 */
#include "loans/loan_marks.h"

#include "frame/data_module.h"

namespace kelvane {

namespace {

bool exec(const char* sql, const SqlParams& params) {
    return DM().ExecASQL(QLatin1String(sql), params);
}

}  // namespace

int repaidLineCount(const QString& billId) {
    // Counts lines with GHStu 1 or more by BillID, so one partly repaid line gives 1.
    return DM()
        .GetDataBySQL(
            QStringLiteral("Select Count(*) from TDKYDDetail where GHStu>=1 and BillID=?"),
            {billId})
        .toInt();
}

bool deleteLoan(qint64 loanId, const QString& billId) {
    return atomically(DM().db(), [&] {
        // Lines go before the main row; && stops at the first failure, so the row is not deleted
        // after a failed line delete.
        return exec("Delete from TDKYDDetail where BillID=?", {billId}) &&
               exec("Delete from TDKMain where ID=?", {loanId});
    });
}

bool makeLoanEffective(const XJPostRecord& journal, const LoanPosting& loan) {
    return atomically(DM().db(), [&] {
        // CheckStu becomes 1 only when postLoanPayout succeeds.
        return postLoanPayout(journal, loan) &&
               exec("Update TDKMain set CheckStu=1 where ID=?", {loan.loanId});
    });
}

bool setBadDebtState(qint64 loanId, int szStu) {
    return exec("Update TDKMain set SZStu=? where ID=?", {szStu, loanId});
}

bool setIouState(qint64 loanId, int jtStu) {
    return exec("Update TDKMain set JTStu=? where ID=?", {jtStu, loanId});
}

bool setAttentionLevel(qint64 clientId, int level) {
    return exec("Update TBuy Set ZDGZStu=? where ID=?", {level, clientId});
}

bool wasteLoan(qint64 bankId, const LoanPosting& loan, bool effective) {
    return atomically(DM().db(), [&] {
        // WasteStu becomes 1 only after postLoanWaste succeeds, with effective passed through to
        // it.
        return postLoanWaste(bankId, loan, effective) &&
               exec("Update TDKMain set WasteStu=1 where ID=?", {loan.loanId});
    });
}

}  // namespace kelvane
