#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "grid/grid_columns.h"
#include "grid/grid_rows.h"

namespace kelvane {

class Database;

// The lists of the collection pages: open lines to chase and repayments received.
// Loans marked doubtful or dead and wasted loans are left out of what is chased.

// Inputs of the collection schedule "催款日程表".
struct CollectionFilter {
    QDate start;              // dtCKStart
    QDate end;                // dtCKEnd
    QString clientName;       // EditClientName1: name or short code
    bool includeOld = false;  // chkIncludeOld: open lines before the start too
};

// Open lines of the range, newest first, with the borrower's name (Clientname)
// and the days each is overdue as of `today` (YQDays, 0 when not yet due).
SqlStatement collectionScheduleStatement(const CollectionFilter& filter, const QDate& today);
bool queryCollectionSchedule(Database& db, const CollectionFilter& filter, const QDate& today,
                             GridRows& rows);
// The columns of DBGridEh1, in order.
QVector<GridColumn> collectionScheduleColumns();

// Inputs of the repayment details "回款明细".
struct RepaymentDetailsFilter {
    enum State { FullyRepaid = 0, PartlyRepaid = 1, AnyRepaid = 2 };  // cmbGHStu
    QDate start;                                                      // dtGHStart
    QDate end;                                                        // dtGHEnd
    QString clientName;                                               // EditClientName6
    QString handler;                                                  // cmbYWJB6
    QString agent;                                                    // cmbDLR6
    int state = FullyRepaid;
};

// The condition on a line's GHStu for "全部归还", "部分归还" or "全部有归还"
// (RepaymentDetailsFilter::State), with a leading " and".
QString paidStateCondition(int state);

// Repayments received in the range, oldest first, with the commissions they
// earn (YWTC, DLTC: interest and extension interest received times the line's
// rates, unrounded) and the loan's borrower, handler and agent.
SqlStatement repaymentDetailsStatement(const RepaymentDetailsFilter& filter);
bool queryRepaymentDetails(Database& db, const RepaymentDetailsFilter& filter, GridRows& rows);
// The columns of DBGridEh8, in order.
QVector<GridColumn> repaymentDetailsColumns();

// One row of the collection schedule as the reminders read it.
struct ReminderRow {
    QString billId;
    QString borrower;
    QDate due;
};

// The SMS reminder recipients of the rows in their list order: one entry per
// valid mobile number (the first row of a borrower wins), "mobile\tname\t
// yyyy年MM月dd日\t0.00元" with everything the borrower still owes on lines due
// up to the day after that row's date, over all the borrower's loans.
QStringList reminderRecipients(Database& db, const QVector<ReminderRow>& rows);

}  // namespace kelvane
