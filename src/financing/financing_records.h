#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "loans/loan_records.h"

namespace kelvane {

// One TRZMain row: money the business borrows from a lender.
struct FinancingMain {
    qint64 ID = -1;  // -1 until first stored
    QString BillID;
    qint64 ClientID = 0;    // the lender, TProvider.ID
    qint64 RZClientID = 0;  // the borrower picked as investment project, 0 = none
    QDateTime OcrDate;
    QDate RZStart;
    QDate RZEnd;          // not valid: no maturity ("活期"); stored as NULL
    double Total = 0;     // principal in yuan
    double YiHTotal = 0;  // principal paid back (lines paid in full)
    int LLType = UnitMonth;
    int StepSays = 0;
    double LLRate = 0;  // percent per LLType unit
    double TCRate = 0;  // commission, percent per period
    int SRJX = 0;       // first and last day both bear interest
    int FinStu = 0;     // 1 fully paid
    int MainType = 0;   // 0 outside lender, 1 own funds
    QString Desp;
    QString TZDirect;  // investment project
    QString YWJB;
    int JTStu = 0;
    int CheckStu = 0;
    int WasteStu = 0;
};

// One TRZDetail row: an agreed payment of interest and principal.
struct FinancingLine {
    qint64 ID = -1;
    qint64 MainID = 0;
    QString BillID;
    int SortIdx = 0;
    QDate YDDate;
    int JXDays = 0;
    double BJLift = 0;
    double PayBJ = 0;
    double PayLX = 0;
    double PayTotal = 0;
    int GHStu = Unpaid;
    double GHTotal = 0;
    double GHBJ = 0;
    double GHLX = 0;
    QDateTime GHDate;
    QString Bank;  // the account the payment is remitted to
    QString KHR;
    QString BankNo;
    QString Desp;
};

struct FinancingContract {
    FinancingMain main;
    QList<FinancingLine> lines;  // in ID order
    QList<LoanAttachment> attachments;
    QString loadedBillID;  // the number as last stored, empty for a new contract
};

// One TProvider row: a lender.
struct Lender {
    qint64 ID = -1;
    QString TypeCode;
    QString ClientCode;
    QString ClientName;
    QString HYCode;
    QString ZJCode;
    int Sex = 0;       // 0 男, 1 女, 2 组织
    int MainType = 0;  // copied into a new contract
    QString Address;
    QString PostCode;
    QString Tele;
    QString MobileCode;
    QString Fax;
    QString HomePage;
    QString EMail;
    QString Company;
    QString LinkName;
    QString TaxCode;
    QString Bank;
    QString KHR;
    QString BankNo;
    QString Desp;
};

// One TProviderClass row of the two-level lender class tree.
struct LenderClass {
    qint64 ID = -1;
    QString TypeCode;     // 4 digits a level
    QString TypeName;     // at most 30 characters
    QString ParTypeCode;  // empty for a root
    int nLeveal = 0;      // 0 root, 1 second level
};

// The schedule methods work on schedule lines; a financing contract's lines go
// there and back, keeping the remittance account and remark of every line that
// stays.
QList<LoanLine> scheduleLinesOf(const QList<FinancingLine>& lines);
void takeScheduleLines(QList<FinancingLine>& lines, const QList<LoanLine>& scheduled);

// The principal the lines leave without a payment: the last line's BJLift less
// its PayBJ; 0 without lines.
double principalLeft(const QList<FinancingLine>& lines);

// What a contract breaks of the rules its rows must keep; empty when it holds.
// The principal chains from line to line starting at Total; a contract with a
// maturity covers its principal to the cent; a paid line has received all it was
// due, an unpaid one nothing; FinStu is 1 exactly when every line is paid and
// the lines cover the principal.
QStringList financingInvariantBreaks(const FinancingContract& contract);

}  // namespace kelvane
