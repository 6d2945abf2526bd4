#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelvane {

// Field names follow the table columns so that a reader can go from the
// database to the code by search.

// Rate units of LLType (and of the schedule dialog's period box).
enum RateUnit {
    UnitDay = 0,
    UnitMonth,
    UnitQuarter,
    UnitYear,
    UnitTenDays,
    UnitFifteenDays,
    UnitCustom
};

// Captions of the rate units in LLType order, as drop-downs and documents show them.
inline QStringList rateUnitCaptions() {
    return {QStringLiteral("日"),  QStringLiteral("月"),   QStringLiteral("季"),
            QStringLiteral("年"),  QStringLiteral("10日"), QStringLiteral("15日"),
            QStringLiteral("自定")};
}

// Repayment state of a line (GHStu).
enum RepayState { Unpaid = 0, Repaid = 1, PartlyRepaid = 2 };

// One TDKMain row: a loan lent out to a borrower.
struct Loan {
    qint64 ID = -1;  // -1 until first stored
    QString BillID;
    qint64 ClientID = 0;
    QDateTime OcrDate;
    QDate JDStart;
    QDate JDEnd;
    double Total = 0;
    int LLType = UnitMonth;
    double LLRate = 0;
    double LLRateYQ = 0;
    int StepSays = 0;
    int FDJX = 0;
    int SRJX = 0;
    int YQLXCalc = 0;
    QString UseFor;
    QString Industry;
    QString ClientType;
    QString XYXT;
    QString MortgageAssets;
    QString YWJB;
    qint64 YWYID = -1;
    double YWYRate = 0;
    QString DLR;
    qint64 DLRID = -1;
    double DLRRate = 0;
    qint64 SalerID = -1;
    qint64 OtherProv = -1;
    QString desp;
    double YingHTotal = 0;
    double YiHTotal = 0;
    int FinStu = 0;
    int CheckStu = 0;
    int WasteStu = 0;
    int SZStu = 0;
    int JTStu = 0;
};

// One TDKYDDetail row: an agreed repayment line.
struct LoanLine {
    qint64 ID = -1;  // -1 until first stored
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
    double NeedGH = 0;
    double YCGHLX = 0;
    int YCGHLXGHStu = 0;
    double OutTimeCust = 0;
    int YQDealStu = 0;
    double YWYRate = 0;
    double DLRRate = 0;
    QString Desp;
    QDateTime RecentTZDate;
    QString RecentTZDesp;
};

// One TDKJKDBRInfo row: a co-borrower (UType 0) or guarantor (UType 1).
struct LoanParty {
    qint64 ID = -1;
    QString BillID;
    int UType = 0;
    QString Name;
    QString SFCode;
    QString Tele;
    QString Address;
    QString Company;
};

// One TDKDSFProv row: an outside lender funding a brokered loan.
struct OutsideLender {
    qint64 ID = -1;
    QString BillID;
    qint64 ProvID = 0;
    QString Name;
    double Total = 0;
    QString SFCode;
    QString MobileCode;
    QString Tele;
    QString Address;
    QString Company;
};

// One TDKFJ row: an attachment file kept in the DB folder.
struct LoanAttachment {
    qint64 ID = -1;
    QString BillID;
    QString FJName;
    QString ExdNAME;
    QString FileName;
};

// A loan with everything that belongs to it, as loaded and stored together.
struct LoanContract {
    Loan loan;
    QList<LoanLine> lines;  // in ID order
    QList<LoanParty> parties;
    QList<OutsideLender> lenders;
    QList<LoanAttachment> attachments;
    // The loan number the rows were loaded under; a save moves them to the
    // current number and removes rows dropped since.
    QString loadedBillID;
};

}  // namespace kelvane
