#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The read-only lists of the cash and bank pages over the ledger tables.

// Balances of the enabled accounts that have had a movement, by account name.
bool queryAccountBalances(Database& db, GridRows& rows);
// The columns of DBGridEh11, in order.
QVector<GridColumn> accountBalanceColumns();

// Movements of one account posted within the period (both days included,
// posting moments up to the end of the last day), newest first.
bool queryAccountMovements(Database& db, qint64 bankId, const QDate& start, const QDate& end,
                           GridRows& rows);
// The columns of DBGridEh12, in order.
QVector<GridColumn> accountMovementColumns();

// Filter of the adjustment list.
struct AdjustmentFilter {
    bool byDate = true;  // chkTZDate
    QDate start;         // dtTZStart
    QDate end;           // dtTZEnd
    QString billId;      // EditTZBillID
    QString account;     // EditBankName: account name or number
    QString handler;     // cmbCWJB

    static AdjustmentFilter defaults(const QDate& today);
};

SqlStatement adjustmentListStatement(const AdjustmentFilter& filter);
bool queryAdjustments(Database& db, const AdjustmentFilter& filter, GridRows& rows);
// The columns of DBGridEh13, in order.
QVector<GridColumn> adjustmentColumns();

// Filter of the counterpart journal list.
struct JournalFilter {
    QString party;   // EditClientXJDetail: borrower's or lender's name
    QString billId;  // EditBillIDXJDetail
    QDate start;     // dtStartXJDetail
    QDate end;       // dtEndXJDetail
};

SqlStatement journalListStatement(const JournalFilter& filter);
bool queryJournal(Database& db, const JournalFilter& filter, GridRows& rows);
// The columns of DBGridEh15, in order.
QVector<GridColumn> journalColumns();

}  // namespace kelvane
