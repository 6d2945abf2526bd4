#include "loans/overdue_interest.h"

#include <QHash>
#include <QVector>

#include "frame/database.h"
#include "frame/date_text.h"

namespace kelvane {

namespace {

// One open line due up to tomorrow with what its loan's rule needs.
struct OverdueLine {
    qint64 id = 0;
    qint64 mainId = 0;
    bool hasLoan = false;
    QDate due;
    double payTotal = 0;
    double ghTotal = 0;
    double payBJ = 0;
    double ghBJ = 0;
    double payLX = 0;
    double ycghlx = 0;
    int yqDealStu = 0;
    int yqlxCalc = 0;
    int llType = 0;
    double llRate = 0;
    double llRateYQ = 0;
    int stepDays = 0;
};

// The lines the run charges: open, due today or earlier, or tomorrow (with no
// days yet), whatever their loan's state.
const char* const kOverdueCondition = " where (d.GHStu=0 Or d.GHStu=2) and d.YDDate<=?";

QVector<OverdueLine> readOverdueLines(Database& db, const QDate& today, QString* error) {
    QVector<OverdueLine> lines;
    Statement st(db,
                 QStringLiteral("Select d.ID, d.MainID, d.YDDate, d.PayTotal, d.GHTotal, d.PayBJ, "
                                "d.GHBJ, d.PayLX, d.YCGHLX, d.YQDealStu, m.ID, m.YQLXCalc, "
                                "m.LLType, m.LLRate, m.LLRateYQ, m.StepSays from TDKYDDetail d "
                                "left join TDKMain m on m.ID=d.MainID") +
                     QLatin1String(kOverdueCondition) + QStringLiteral(" Order by d.ID"),
                 {today.addDays(1)});
    while (st.next()) {
        OverdueLine l;
        l.id = st.integer(0);
        l.mainId = st.integer(1);
        l.due = dateFromSql(st.value(2));
        l.payTotal = st.real(3);
        l.ghTotal = st.real(4);
        l.payBJ = st.real(5);
        l.ghBJ = st.real(6);
        l.payLX = st.real(7);
        l.ycghlx = st.real(8);
        l.yqDealStu = int(st.integer(9));
        l.hasLoan = !st.isNull(10);
        l.yqlxCalc = int(st.integer(11));
        l.llType = int(st.integer(12));
        l.llRate = st.real(13);
        l.llRateYQ = st.real(14);
        l.stepDays = int(st.integer(15));
        lines << l;
    }
    if (!st.ok())
        *error = st.error();
    return lines;
}

// Lines dated after today carry no charges; the totals of their loans are
// recomputed from the lines, repaid lines included, so that every loan's total
// stays the sum of its lines. Returns the number of loans concerned, -1 on error.
int clearChargesAfter(Database& db, const QDate& today) {
    const QString charged = QStringLiteral(
        "Select Distinct BillID from TDKYDDetail where YDDate>? and (OutTimeCust<>0 or YCGHLX<>0)");
    QueryResult loans;
    if (!db.select(charged, {today}, loans))
        return -1;
    if (loans.rows.isEmpty())
        return 0;
    if (!db.exec(QStringLiteral("Update TDKMain set YingHTotal=(Select "
                                "coalesce(Sum(PayTotal+case when YDDate>? then 0 else "
                                "YCGHLX+OutTimeCust end),0) from TDKYDDetail where "
                                "TDKYDDetail.BillID=TDKMain.BillID) where BillID in (") +
                     charged + u')',
                 {today, today}))
        return -1;
    if (!db.exec(QStringLiteral("Update TDKYDDetail set OutTimeCust=0, YCGHLX=0 where YDDate>? and "
                                "(OutTimeCust<>0 or YCGHLX<>0)"),
                 {today}))
        return -1;
    return int(loans.rows.size());
}

}  // namespace

std::optional<double> dailyOverdueRate(int llType, double llRateYQ, int stepDays) {
    switch (llType) {
        case 0:
            return llRateYQ;
        case 1:
            return llRateYQ / 30;
        case 2:
            return llRateYQ / 90;
        case 3:
            return llRateYQ / 365;
        case 4:
            return llRateYQ / 10;
        case 5:
            return llRateYQ / 15;
        case 6:
            if (stepDays > 0)
                return llRateYQ / stepDays;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

int overdueLineCount(Database& db, const QDate& today) {
    Statement st(
        db, QStringLiteral("Select count(*) from TDKYDDetail d") + QLatin1String(kOverdueCondition),
        {today.addDays(1)});
    return st.next() ? int(st.integer(0)) : 0;
}

OverdueRunSummary runOverdueInterest(Database& db, const QDate& today, const QDateTime& now,
                                     const OverdueProgress& progress) {
    OverdueRunSummary summary;
    Transaction tx(db);
    if (!tx.active()) {
        summary.error = db.lastErrorMessage();
        return summary;
    }
    // A failure while clearing leaves those charges for the next run; charging goes on.
    summary.clearedLoans = qMax(0, clearChargesAfter(db, today));

    const QVector<OverdueLine> lines = readOverdueLines(db, today, &summary.error);
    if (!summary.error.isEmpty())
        return summary;
    summary.overdue = int(lines.size());

    Statement setInterest(db, QStringLiteral("Update TDKYDDetail set YCGHLX=? where ID=?"));
    Statement setFee(
        db, QStringLiteral("Update TDKYDDetail set OutTimeCust=?, YQDealStu=1 where ID=?"));
    QHash<qint64, double> totalChange;  // by loan ID
    int done = 0;
    for (const OverdueLine& l : lines) {
        if (progress)
            progress(done, summary.overdue);
        ++done;
        if (!l.hasLoan || !l.due.isValid()) {
            ++summary.skipped;
            continue;
        }
        if (l.yqlxCalc == 1 || l.yqlxCalc == 2) {
            const std::optional<double> r = dailyOverdueRate(l.llType, l.llRateYQ, l.stepDays);
            if (!r) {
                ++summary.skipped;
                continue;
            }
            const qint64 days = qMax<qint64>(0, l.due.daysTo(today));
            const double unpaid = l.yqlxCalc == 1 ? l.payTotal - l.ghTotal : l.payBJ - l.ghBJ;
            const double interest = *r * (unpaid * double(days)) / 100;
            if (interest != l.ycghlx) {
                setInterest.rewind();
                setInterest.bind(1, interest);
                setInterest.bind(2, l.id);
                if (!setInterest.exec()) {
                    ++summary.skipped;
                    continue;
                }
                totalChange[l.mainId] += interest - l.ycghlx;
                ++summary.charged;
            }
        } else if (l.yqlxCalc == 0) {
            // The fee is charged once a line is due: a fee put on tomorrow's line
            // would be cleared by the next run (its date is after that run's day)
            // and, being marked as charged, never put back.
            if (l.yqDealStu != 0 || l.llRate == l.llRateYQ || l.due > today)
                continue;
            if (l.llRateYQ != 0 && l.llRate == 0) {
                ++summary.skipped;  // no normal rate to scale the interest by
                continue;
            }
            const double c = l.payLX;
            const double d = l.llRateYQ != 0 ? c * (l.llRateYQ / l.llRate) : c;
            setFee.rewind();
            setFee.bind(1, d - c);
            setFee.bind(2, l.id);
            if (!setFee.exec()) {
                ++summary.skipped;
                continue;
            }
            totalChange[l.mainId] += d - c;
            ++summary.charged;
        }
    }
    // Nothing to report when there was no line to charge.
    if (progress && done > 0)
        progress(done, summary.overdue);

    Statement addToTotal(db,
                         QStringLiteral("Update TDKMain set YingHTotal=YingHTotal+? where ID=?"));
    for (auto it = totalChange.constBegin(); it != totalChange.constEnd(); ++it) {
        addToTotal.rewind();
        addToTotal.bind(1, it.value());
        addToTotal.bind(2, it.key());
        if (!addToTotal.exec()) {
            summary.error = addToTotal.error();
            return summary;
        }
    }
    // The moment of the run; failing to record it only means another run tomorrow.
    db.exec(QStringLiteral("Update TPara set LastDKPdDate=?"), {sqlMoment(now)});
    summary.stored = tx.commit();
    if (!summary.stored)
        summary.error = db.lastErrorMessage();
    return summary;
}

bool overdueRunDue(Database& db, const QDate& today) {
    Statement st(db, QStringLiteral("Select LastDKPdDate from TPara"));
    if (!st.next())
        return true;
    return momentFromSql(st.value(0)).date() != today;
}

}  // namespace kelvane
