#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The lists of the payment pages: what the business owes its lenders and what
// it has paid them. Only effective, not wasted contracts owe anything.

// Inputs of the payment schedule "利息支付日程表".
struct PaymentScheduleFilter {
    QDate start;              // dtCKStartRZ
    QDate end;                // dtCKEndRZ
    bool includeOld = false;  // chkIncludeOldRZ: unpaid lines before the start too
    QString lender;           // EditClientName1RZ: name or short code
    QString project;          // cmbTZDirectRCB
};

// Unpaid lines of the range (partly paid ones are not listed), oldest first,
// with the contract's lender (ClientID, Clientname, ZJCode) and project.
SqlStatement paymentScheduleStatement(const PaymentScheduleFilter& filter);
bool queryPaymentSchedule(Database& db, const PaymentScheduleFilter& filter, GridRows& rows);
// The columns of DBGridEh4, in order.
QVector<GridColumn> paymentScheduleColumns();

// Inputs of the payment details "支付明细".
struct PaymentDetailsFilter {
    // cmbPayStu, in the order of the repayment details' states
    enum State { FullyPaid = 0, PartlyPaid = 1, AnyPaid = 2 };
    QDate start;      // dtStartZFMX
    QDate end;        // dtEndZFMX
    QString lender;   // EditClientName7RZ
    QString handler;  // cmbYWJB7
    int state = AnyPaid;
};

// Payments made in the range, oldest first, with the commission on the interest
// paid (TCTotal: GHLX times the contract's TCRate percent, unrounded).
SqlStatement paymentDetailsStatement(const PaymentDetailsFilter& filter);
bool queryPaymentDetails(Database& db, const PaymentDetailsFilter& filter, GridRows& rows);
// The columns of DBGridEh9, in order.
QVector<GridColumn> paymentDetailsColumns();

}  // namespace kelvane
