/*
 * Whole-contract actions on the financing register, each a short run of SQL through the data
 * module. The multi-step ones run inside atomically, where the && chain stops at the first step
 * that fails.
 */
#include "financing/financing_marks.h"

#include "frame/data_module.h"

namespace kelvane {

// GHStu 1 is repaid and 2 partly paid, so ">=1" counts both.
int paidFinancingLineCount(const QString& billId) {
    return DM()
        .GetDataBySQL(QStringLiteral("Select Count(*) from TRZDetail where GHStu>=1 and BillID=?"),
                      {billId})
        .toInt();
}

bool deleteFinancing(qint64 contractId) {
    return atomically(DM().db(), [&] {
        // Lines are deleted before the contract row; if that delete fails, the row is not touched.
        return DM().ExecASQL(QStringLiteral("Delete from TRZDetail where MainID=?"),
                             {contractId}) &&
               DM().ExecASQL(QStringLiteral("Delete from TRZMain where ID=?"), {contractId});
    });
}

bool makeFinancingEffective(qint64 bankId, const FinancingPosting& financing) {
    return atomically(DM().db(), [&] {
        return postFinancingMadeEffective(bankId, financing) &&
               DM().ExecASQL(QStringLiteral("Update TRZMain set CheckStu=1 where ID=?"),
                             {financing.financingId});
    });
}

// A single update, so it runs without atomically.
bool setFinancingIouState(qint64 contractId, int jtStu) {
    return DM().ExecASQL(QStringLiteral("Update TRZMain set JTStu=? where ID=?"),
                         {jtStu, contractId});
}

bool wasteFinancing(qint64 bankId, const FinancingPosting& financing, bool effective) {
    return atomically(DM().db(), [&] {
        return postFinancingWaste(bankId, financing, effective) &&
               DM().ExecASQL(QStringLiteral("Update TRZMain set WasteStu=1 where ID=?"),
                             {financing.financingId});
    });
}

}  // namespace kelvane
