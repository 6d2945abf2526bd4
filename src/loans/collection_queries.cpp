/*
 * Builds the SQL, parameters and grid columns for the collection schedule and the repayment
 * details lists, and assembles SMS reminder entries. Each statement builder fills a where text and
 * a parameter list together by passing both to the filter helpers, so placeholders and values are
 * added as a pair. The query functions pass the finished statement to queryGridRows.
 * reminderRecipients runs its own lookups for each row, reading the borrower's mobile number and
 * the amount owed.
 */
#include "loans/collection_queries.h"

#include "frame/contract_filters.h"
#include "frame/database.h"
#include "frame/number_format.h"
#include "frame/text_utils.h"

namespace kelvane {

namespace {

// Lines of loans that are no longer chased: doubtful, dead or wasted.
const char* const kChasedLoansOnly =
    " and BillID not In (Select BillID from TDKMain where SZStu=1 Or SZStu=2 Or WasteStu=1)";

// A correlated subquery through the loan's ClientID; a line whose loan or borrower record is
// missing gets a null Clientname.
const char* const kBorrowerName =
    "(Select name from TBuy where ID=(Select ClientID from TDKMain where "
    "BillID=TDKYDDetail.BillID)) as Clientname";

}  // namespace

SqlStatement collectionScheduleStatement(const CollectionFilter& f, const QDate& today) {
    // today goes first because its ? sits in the select list (the YQDays expression), before any
    // placeholder in the where text.
    QVariantList params{today};
    QString where;
    addAgreedDateRange(f.start, f.end, f.includeOld, where, params);
    addPartyFilter("TDKMain", "TBuy", "Name", "Code", f.clientName, where, params);
    // substr(YDDate,1,10) keeps only the date part, so a stored time does not shift the count.
    // max(0, …) turns a line not yet due into 0; for example due on day 10 with today on day 13
    // gives 3.
    return {QStringLiteral("Select TDKYDDetail.*, ") + QLatin1String(kBorrowerName) +
                QStringLiteral(", max(0, cast(julianday(?)-julianday(substr(YDDate,1,10)) as "
                               "integer)) as YQDays from TDKYDDetail where (GHStu=0 Or GHStu=2)") +
                where + QLatin1String(kChasedLoansOnly) + QStringLiteral(" Order by YDDate Desc"),
            params};
}

bool queryCollectionSchedule(Database& db, const CollectionFilter& filter, const QDate& today,
                             GridRows& rows) {
    return queryGridRows(db, collectionScheduleStatement(filter, today), rows);
}

QVector<GridColumn> collectionScheduleColumns() {
    using namespace columns;
    // One caption list serves two columns: GHStu uses all three captions, YCGHLXGHStu only the
    // first two.
    const QStringList repaid{QStringLiteral("未归还"), QStringLiteral("已归还"),
                             QStringLiteral("部分归还")};
    GridColumn bill = text("BillID", "贷款单号", 120);
    GridColumn client = text("Clientname", "借款人", 90);
    setTotalsFooter(bill, client, "0笔");
    GridColumn contacted = date("RecentTZDate", "最近催款日期", "yy-MM-dd");
    // Dates up to day 100 of the date count mean "never".
    contacted.blankUntil = QStringLiteral("1900-04-09");
    return {
        bill,
        client,
        text("SortIdx", "第X笔还款", 70),
        date("YDDate", "约定归还日期"),
        text("YQDays", "逾期天数", 60),
        money("BJLift", "剩余应归还本金"),
        text("JXDays", "计息天数", 60),
        money("PayBJ", "本期应还|本金", "0.00"),
        money("PayLX", "本期应还|利息", "0.00"),
        money("PayTotal", "本期应还|合计", "0.00"),
        money("GHTotal", "已归还金额", "0.00"),
        codes("GHStu", "归还状态", repaid),
        money("YCGHLX", "逾期归还利息"),
        codes("YCGHLXGHStu", "逾期利息归还状态", {repaid[0], repaid[1]}),
        contacted,
        text("RecentTZDesp", "最近催款说明", 160),
        text("Desp", "备注", 120),
    };
}

QString paidStateCondition(int state) {
    switch (state) {
        case RepaymentDetailsFilter::FullyRepaid:
            return QStringLiteral(" and GHStu=1");
        case RepaymentDetailsFilter::PartlyRepaid:
            return QStringLiteral(" and GHStu=2");
        default:
            // Any other value, AnyRepaid included, keeps both fully and partly repaid lines.
            return QStringLiteral(" and (GHStu=1 Or GHStu=2)");
    }
}

SqlStatement repaymentDetailsStatement(const RepaymentDetailsFilter& f) {
    // Adding a day to the end makes it exclusive, so repayments stamped at any time on the end day
    // still count. The parameters go end + 1 first, then start, matching the order of the two ? in
    // the condition.
    QString where = QStringLiteral(" and (GHDate<? and GHDate>=?)");
    QVariantList params{f.end.addDays(1), f.start};
    where += paidStateCondition(f.state);
    addPartyFilter("TDKMain", "TBuy", "Name", "Code", f.clientName, where, params);
    addContractFilter("TDKMain", "YWJB", f.handler, where, params);
    addContractFilter("TDKMain", "DLR", f.agent, where, params);
    // Example: GHLX 200 plus YCGHLX 50 at a YWYRate of 3 gives a YWTC of 7.5. "where 1=1" lets
    // every appended condition start with " and".
    return {QStringLiteral("Select TDKYDDetail.*, (GHLX+YCGHLX)*YWYRate/100 as YWTC, "
                           "(GHLX+YCGHLX)*DLRRate/100 as DLTC, ") +
                QLatin1String(kBorrowerName) +
                QStringLiteral(", (Select YWJB from TDKMain where BillID=TDKYDDetail.BillID) as "
                               "YWJB, (Select DLR from TDKMain where BillID=TDKYDDetail.BillID) "
                               "as DLR from TDKYDDetail where 1=1") +
                where + QStringLiteral(" Order by GHDate"),
            params};
}

bool queryRepaymentDetails(Database& db, const RepaymentDetailsFilter& filter, GridRows& rows) {
    return queryGridRows(db, repaymentDetailsStatement(filter), rows);
}

QVector<GridColumn> repaymentDetailsColumns() {
    using namespace columns;
    GridColumn client = text("Clientname", "借款人", 90);
    GridColumn bill = text("BillID", "贷款单号", 120);
    setTotalsFooter(bill, client, "0笔");
    return {
        client,
        bill,
        text("YWJB", "业务经办"),
        text("DLR", "代理人"),
        text("SortIdx", "第X笔还款", 70),
        date("YDDate", "约定归还日期"),
        date("GHDate", "归还日期"),
        money("PayTotal", "应还总额", "0.00"),
        money("GHBJ", "本期归还|本金", "0.00"),
        money("GHLX", "本期归还|利息", "0.00"),
        money("GHTotal", "本期归还|总额", "0.00"),
        money("OutTimeCust", "逾期手续费", "0.00"),
        money("YCGHLX", "逾期归还利息", "0.00"),
        codes("GHStu", "归还状态",
              {QStringLiteral("未归还"), QStringLiteral("已归还"), QStringLiteral("部分归还")}),
        money("YWTC", "业务提成", "0.00"),
        money("DLTC", "代理提成", "0.00"),
        text("Desp", "备注", 120),
    };
}

QStringList reminderRecipients(Database& db, const QVector<ReminderRow>& rows) {
    QStringList entries;
    for (const ReminderRow& row : rows) {
        QueryResult r;
        // By name, as the borrower list shows it: the first borrower of that name.
        if (!db.select(QStringLiteral("Select Mobile from TBuy where Name=? Order by ID limit 1"),
                       {row.borrower}, r) ||
            r.rows.isEmpty())
            continue;
        const QString mobile = r.rows[0][0].toString().trimmed();
        // A borrower with no valid mobile number gets no entry at all.
        if (!IsMobileNumber(mobile))
            continue;
        // Duplicates are found by the mobile number followed by its tab. The same number reached
        // through a later row, even under another name, is listed only once, with the first row's
        // name and date.
        const QString prefix = mobile + u'\t';
        if (std::any_of(entries.cbegin(), entries.cend(),
                        [&](const QString& e) { return e.startsWith(prefix); }))
            continue;
        QueryResult owed;
        // The loans summed are found through the row's loan number, not through the name used
        // above to find the mobile. A failed query skips this row, so a later row with the same
        // mobile can still add the entry.
        if (!db.select(QStringLiteral("Select Sum(PayTotal-GHTotal) from TDKYDDetail where BillID "
                                      "in (Select BillID from TDKMain where ClientID=(Select "
                                      "ClientID from TDKMain where BillID=?)) and GHStu<>1 and "
                                      "YDDate<=?"),
                       {row.billId, row.due.addDays(1)}, owed))
            continue;
        const double amount = owed.rows.isEmpty() ? 0 : owed.rows[0][0].toDouble();
        entries << prefix + row.borrower.trimmed() + u'\t' +
                       row.due.toString(QStringLiteral("yyyy年MM月dd日")) + u'\t' +
                       formatNumber(amount, QStringLiteral("0.00")) + QStringLiteral("元");
    }
    return entries;
}

}  // namespace kelvane
