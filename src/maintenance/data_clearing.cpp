/*
 * Clears chosen groups of tables for the rebuild dialog. Each entry of kRebuildStatements starts
 * with its group letter and an underscore, and groupChecked maps that letter to a ClearGroups
 * flag. clearDataGroups runs the matching statements in list order inside one Transaction.
 */
#include "maintenance/data_clearing.h"

#include <QString>

#include "frame/database.h"

namespace kelvane {

namespace {

// The rebuild statements in their order, each behind its group letter.
constexpr const char* kRebuildStatements[] = {
    "B_Delete from TBuyLinker",  "B_Delete from TBuy",       "B_Delete from TClientFJ",
    "B_Delete from TProvider",   "B_Delete from TBankTZ",    "B_Delete from TBankTotal",
    "B_Delete from TBankDetail", "B_Delete from TBank",      "B_Delete from TEmployee",
    "B_Delete from TEmpClass",   "C_Delete from TDKFJ",      "C_Delete from TDKYDDetail",
    "C_Delete from TDKMain",     "C_Delete from TDKDSFProv", "C_Delete from TDKJKDBRInfo",
    "D_Delete from TRZDetail",   "D_Delete from TRZMain",    "D_Delete from TXJDetail",
};

// A letter without a case here is never run.
bool groupChecked(char group, const ClearGroups& groups) {
    switch (group) {
        case 'B':
            return groups.baseData;
        case 'C':
            return groups.loans;
        case 'D':
            return groups.financing;
        default:
            return false;
    }
}

}  // namespace

bool clearDataGroups(Database& db, const ClearGroups& groups) {
    Transaction tx(db);
    for (const char* line : kRebuildStatements)
        if (groupChecked(line[0], groups))
            db.exec(QString::fromLatin1(line + 2));
    return tx.commit();
}

}  // namespace kelvane
