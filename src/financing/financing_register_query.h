#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The filter panel of the financing register "融资登记".
struct FinancingRegisterFilter {
    enum Paid { Open = 0, Paid = 1, AnyPaid = 2 };                          // cmbJFStuRZ
    enum Kind { Outside = 0, Own = 1, AnyKind = 2 };                        // cmbMainType
    enum Effective { PreRegistered = 0, Effective = 1, AnyEffective = 2 };  // cmbYDJ

    bool byDate = false;  // chkDateRZ: by registration date
    QDate start;
    QDate end;
    QString billId;   // EditBillIDRZ
    QString lender;   // EditClientNameRZ: name or short code
    QString project;  // EditTZDirect
    QString handler;  // cmbYWJBRZ
    int paid = Open;
    int kind = AnyKind;
    int effective = AnyEffective;
    bool dueSoon = false;        // chkLJCLRZ
    bool includeWasted = false;  // chkIncludeWasteRZ

    // The panel as the main window presets it.
    static FinancingRegisterFilter defaults(const QDate& today);
    // "需立即处理" drops the date range and looks at open contracts only.
    FinancingRegisterFilter effectiveFilter() const;
};

SqlStatement financingRegisterStatement(const FinancingRegisterFilter& filter, const QDate& today,
                                        int tqHintDays);
bool queryFinancingRegister(Database& db, const FinancingRegisterFilter& filter, const QDate& today,
                            int tqHintDays, GridRows& rows);
// The columns of DBGridEh3, in order.
QVector<GridColumn> financingRegisterColumns();

}  // namespace kelvane
