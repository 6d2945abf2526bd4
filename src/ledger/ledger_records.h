#pragma once

#include <QDateTime>
#include <QString>

namespace kelvane {

// Kinds of account movement (TBankDetail.BillType).
enum BankBillType {
    BankAdjustment = 0,     // 调帐
    BankLoanPayout = 1,     // 外放贷款
    BankLoanRepayment = 2,  // 贷款归还
    BankFinancingIn = 3,    // 融资收款
    BankFinancingPay = 4,   // 融资付息
    BankPaymentUndo = 5,    // 撤消付息
    BankRepaymentUndo = 6,  // 撤消回款
    BankLoanWaste = 7,      // 贷单整撤
    BankFinancingWaste = 8  // 融单整撤
};

// Kinds of journal line (TXJDetail.BillType), in the order of the journal
// dialog's business-type list.
enum XJBillType {
    XJLoanPayout = 0,        // 外放贷款, MainID = TDKMain.ID
    XJLoanRepayment = 1,     // 贷款归还, MainID = TDKYDDetail.ID
    XJFinancingIn = 2,       // 融资收款, MainID = TRZMain.ID
    XJFinancingPayment = 3,  // 融资付息, MainID = TRZDetail.ID
};

// Direction of a movement (TBankDetail.CustType, TXJDetail.SZType).
enum CashDirection { CashIncome = 0, CashOutflow = 1 };

// One of the business's own cash or bank accounts.
struct TBank {
    qint64 ID = -1;
    QString BankName;
    QString BankNo;
    QString KHRName;
    int UseStu = 0;  // 0 enabled, 1 disabled
};

// Running balance of an account; InComeTotal and OutTotal are the latest movement's.
struct TBankTotal {
    qint64 BankID = 0;
    double Total = 0;
    double InComeTotal = 0;
    double OutTotal = 0;
};

// One posting to an account.
struct TBankDetail {
    qint64 ID = 0;
    qint64 BankID = 0;
    QDateTime OcrTime;
    int BillType = 0;
    QString BillID;
    qint64 ProvID = 0;
    qint64 ClientID = 0;
    double PreTotal = 0;
    double IncomeTotal = 0;
    double OutTotal = 0;
    double Total = 0;
    QString Desp;
    QString YWJB;
    int CustType = 0;
};

// A manual adjustment; the bank texts are read along with it for display.
struct TBankTZ {
    qint64 ID = -1;
    QString BillID;
    QDateTime OcrTime;
    qint64 BankID = -1;
    double Total = 0;  // signed
    int TZType = 0;    // 0 increase, 1 decrease
    QString Desp;
    QString YWJB;
    int CheckStu = 0;
    QString BankName;
    QString BankNo;
    QString KHRName;
};

// One counterpart journal line.
struct TXJDetail {
    qint64 ID = 0;
    QString BillID;
    qint64 MainID = 0;
    int BillType = 0;
    int SZType = 0;
    QDateTime OcrTime;
    qint64 ClientID = 0;
    QString ClientName;
    qint64 ProvID = 0;
    QString ProvName;
    double SRTotal = 0;
    double ZCTotal = 0;
    qint64 BankID = 0;
    QString BankName;
    QString BankNo;
    QString BankKRH;
    QString TgtBankName;
    QString TgtBankNo;
    QString TgtBankKRH;
    QString Desp;
    QString YWJB;
};

// A journal line as the journal dialog describes it (XJPostRec): our account and
// the counterpart's, with the remark the operator gave. The posting that writes it
// sets MainID to its record and Total to its amount.
struct XJPostRecord {
    int BillType = 0;    // TXJDetail.BillType, 0..3
    qint64 PartyID = 0;  // borrower for types 0 and 1, lender for 2 and 3
    qint64 MainID = 0;
    double Total = 0;
    QString Desp;
    qint64 BankID = -1;  // ours
    QString BankName;
    QString BankNo;
    QString BankKRH;
    QString TgtBankName;  // the counterpart's
    QString TgtBankNo;
    QString TgtBankKRH;
};

// A borrower's or lender's account as the journal and the remittance dialog show it.
struct CounterpartAccount {
    QString bankName;
    QString bankNo;
    QString holder;
};

// Text of date-times as every ledger table stores them.
inline QString ledgerTimeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
QDateTime ledgerTimeFromText(const QString& text);

}  // namespace kelvane
