#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The filter panel of the loan register.
struct LoanRegisterFilter {
    enum DateType { LoanDate = 0, EntryDate = 1 };                          // cmbDTType1
    enum RepaidState { Open = 0, Repaid = 1, AnyRepaid = 2 };               // cmbJFStu
    enum Effective { PreRegistered = 0, Effective = 1, AnyEffective = 2 };  // cmbYDJDK

    bool byDate = false;  // chkDate
    int dateType = LoanDate;
    QDate start;
    QDate end;
    QString billId;      // EditBillID
    QString clientName;  // EditClientName: name or short code
    QString handler;     // cmbYWJB
    QString agent;       // cmbDLR
    int repaidState = Open;
    int effective = AnyEffective;
    bool dueSoon = false;         // chkLJCL
    bool includeBadDebt = false;  // chkIncludeSZ
    bool includeWasted = false;   // chkIncludeWasteDK

    // The panel as the main window presets it.
    static LoanRegisterFilter defaults(const QDate& today);
    // "需立即处理" drops the date range and looks at open loans only.
    LoanRegisterFilter effectiveFilter() const;
};

// The register's statement for a filter; `today` and the reminder lead time
// decide what is due soon.
SqlStatement loanRegisterStatement(const LoanRegisterFilter& filter, const QDate& today,
                                   int tqHintDays);

bool queryLoanRegister(Database& db, const LoanRegisterFilter& filter, const QDate& today,
                       int tqHintDays, GridRows& rows);

// The columns of the register list DBGridEh2, in order.
QVector<GridColumn> loanRegisterColumns();

}  // namespace kelvane
