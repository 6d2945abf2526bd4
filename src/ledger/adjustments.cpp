/*
 * Data access behind the adjustment editor: numbering, reading, amount parsing, employee names and
 * storing. Every query goes through the database from DM(). saveAdjustment inserts the TBankTZ row
 * and posts the amount to the account inside one Transaction, committing only when both steps
 * succeed.
 */
#include "ledger/adjustments.h"

#include <cmath>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/like_pattern.h"
#include "frame/text_utils.h"
#include "ledger/posting.h"

namespace kelvane {

QString nextAdjustmentNumber(const QDate& day, bool* ok) {
    const QString prefix = u'T' + compactDateText(day);
    Statement st(DM().db(),
                 QStringLiteral("Select Max(BillID) from TBankTZ Where BillID Like ? escape '\\'"),
                 {likeStartingWith(prefix)});
    const bool hasRow = st.next();
    if (ok)
        *ok = st.ok();
    if (!st.ok())
        return QString();
    // No row or a null maximum means the day has no adjustments yet, hence serial 0001.
    if (!hasRow || st.isNull(0))
        return prefix + QStringLiteral("0001");
    // The serial is what follows the nine characters of "T" and the date.
    const qint64 serial = st.text(0).mid(9).toLongLong() + 1;
    return prefix + QString::number(serial).rightJustified(4, u'0');
}

bool readAdjustment(qint64 id, TBankTZ& adjustment, bool& found) {
    Statement st(DM().db(),
                 QStringLiteral("Select TBankTZ.ID,BillID,OcrTime,BankID,Total,TZType,Desp,YWJB,"
                                "CheckStu,"
                                "(Select BankName from TBank where ID=TBankTZ.BankID),"
                                "(Select BankNo from TBank where ID=TBankTZ.BankID),"
                                "(Select KHRName from TBank where ID=TBankTZ.BankID) "
                                "from TBankTZ Where ID=?"),
                 {id});
    // found and the return value are kept separate, so the caller can tell a missing key from a
    // failed read.
    found = st.next();
    if (found) {
        adjustment.ID = st.integer(0);
        adjustment.BillID = st.text(1);
        adjustment.OcrTime = momentFromText(st.text(2));
        adjustment.BankID = st.integer(3);
        adjustment.Total = st.real(4);
        adjustment.TZType = int(st.integer(5));
        adjustment.Desp = st.text(6);
        adjustment.YWJB = st.text(7);
        adjustment.CheckStu = int(st.integer(8));
        adjustment.BankName = st.text(9);
        adjustment.BankNo = st.text(10);
        adjustment.KHRName = st.text(11);
    }
    return st.ok();
}

AmountReading readAdjustmentAmount(const QString& text, double* amount) {
    bool ok = false;
    const double v = NormalizeNumberText(text).toDouble(&ok);
    // An adjustment may lower a balance, so its size is what has a bound.
    if (!ok || !amountInRange(std::fabs(v)))
        return AmountReading::NotANumber;
    // The range check runs before the zero check, so an out-of-range size gives NotANumber. A zero
    // amount is still written out.
    if (amount)
        *amount = v;
    return v == 0 ? AmountReading::Zero : AmountReading::Ok;
}

QStringList activeEmployeeNames() {
    QStringList names;
    DM().GetDataBySQLToItems(
        QStringLiteral("Select UserName from TEmployee where ZZStu=1 Order by UserName"), names,
        true);
    return names;
}

bool saveAdjustment(TBankTZ& adjustment) {
    Database& db = DM().db();
    Transaction tx(db);
    // Example: a Total of -300 gives TZType 1, while zero or a positive total gives 0. CheckStu 1
    // is what makes load open the saved adjustment read-only.
    adjustment.TZType = adjustment.Total >= 0 ? 0 : 1;
    adjustment.CheckStu = 1;
    if (!tx.active() ||
        !db.exec(
            QStringLiteral("Insert into TBankTZ (BillID,OcrTime,BankID,Total,Desp,YWJB,"
                           "CheckStu,TZType) values (?,?,?,?,?,?,?,?)"),
            {adjustment.BillID, momentText(adjustment.OcrTime), adjustment.BankID, adjustment.Total,
             adjustment.Desp, adjustment.YWJB, adjustment.CheckStu, adjustment.TZType}))
        return false;
    // The id is read straight after the insert, before postAdjustment runs further statements on
    // the same database.
    const qint64 id = db.lastInsertId();
    if (!postAdjustment(adjustment.BankID, adjustment.Total, adjustment.BillID, adjustment.Desp,
                        adjustment.YWJB) ||
        !tx.commit())
        return false;
    // ID is set only after commit, so a failed save leaves it untouched.
    adjustment.ID = id;
    return true;
}

}  // namespace kelvane
