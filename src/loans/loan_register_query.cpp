/*
 * Builds and runs the loan register's query. The filter first goes through effectiveFilter,
 * because the due-soon switch overrides the date and repaid settings. It then becomes a WHERE
 * fragment of " and ..." clauses with matching bound parameters. That fragment is spliced into a
 * CTE over TDKMain, which is joined to the borrower record and to per-loan aggregates of the
 * loan's lines, and queryGridRows fetches the rows. loanRegisterColumns describes how the grid
 * labels and formats each returned column, including the computed ones.
 */
#include "loans/loan_register_query.h"

#include <QStringList>

#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/like_pattern.h"

namespace kelvane {

namespace {

// The loan's own columns; ML and MLFin are computed by the register instead.
QString loanColumns(Database& db) {
    // Read once and reused on every later call, whichever Database is passed. ML and MLFin are
    // left out so that L.* does not clash with the outer select's computed columns of those names.
    static QString cached;
    if (cached.isEmpty()) {
        QStringList names;
        Statement st(db, QStringLiteral("PRAGMA table_info(TDKMain)"));
        while (st.next()) {
            const QString name = st.text(1);
            if (name != QLatin1String("ML") && name != QLatin1String("MLFin"))
                names << name;
        }
        cached = names.join(u',');
    }
    return cached;
}

}  // namespace

LoanRegisterFilter LoanRegisterFilter::defaults(const QDate& today) {
    LoanRegisterFilter f;
    // The default range runs from thirty days back through today, both ends included.
    f.start = today.addDays(-30);
    f.end = today;
    return f;
}

LoanRegisterFilter LoanRegisterFilter::effectiveFilter() const {
    LoanRegisterFilter f = *this;
    // Due-soon lists open loans by their coming lines whatever their dates, so date filtering is
    // switched off and only unrepaid loans are kept.
    if (f.dueSoon) {
        f.byDate = false;
        f.repaidState = Open;
    }
    return f;
}

SqlStatement loanRegisterStatement(const LoanRegisterFilter& input, const QDate& today,
                                   int tqHintDays) {
    const LoanRegisterFilter f = input.effectiveFilter();
    QString where;
    QVariantList params;
    if (f.byDate) {
        const QString column = f.dateType == LoanRegisterFilter::EntryDate
                                   ? QStringLiteral("OcrDate")
                                   : QStringLiteral("JDStart");
        where += QStringLiteral(" and %1>=? and %1<?").arg(column);
        // The end bound is exclusive one day later, so an OcrDate with a time of day on the end
        // day still matches: values on day D match because they are below D+1.
        params << f.start << f.end.addDays(1);
    }
    if (!f.billId.isEmpty()) {
        where += QStringLiteral(" and BillID like ? escape '\\'");
        // Each text filter is a substring match, and the pattern is read with backslash as the
        // escape character.
        params << likeContaining(f.billId);
    }
    if (!f.handler.isEmpty()) {
        where += QStringLiteral(" and YWJB like ? escape '\\'");
        params << likeContaining(f.handler);
    }
    if (!f.agent.isEmpty()) {
        where += QStringLiteral(" and DLR like ? escape '\\'");
        params << likeContaining(f.agent);
    }
    if (!f.clientName.isEmpty()) {
        where += QStringLiteral(
            " and CLientID in (Select ID from TBuy where Name like ? escape '\\' Or Code Like ? "
            "escape '\\')");
        // The same pattern is bound twice, once for Name and once for Code.
        params << likeContaining(f.clientName) << likeContaining(f.clientName);
    }
    if (f.dueSoon) {
        where += QStringLiteral(
            " and BillID in (Select Distinct BillID from TDKYDDetail where YDDate<? and GHStu=0)");
        // Takes open lines due before today plus tqHintDays, which includes lines already overdue.
        // With tqHintDays 7, a line due six days from now matches but one due seven days from now
        // does not.
        params << today.addDays(tqHintDays);
    }
    if (f.repaidState != LoanRegisterFilter::AnyRepaid) {
        where += QStringLiteral(" and FinStu=?");
        params << f.repaidState;
    }
    if (f.effective != LoanRegisterFilter::AnyEffective) {
        where += QStringLiteral(" and CheckStu=?");
        params << f.effective;
    }
    // The bad-debt and wasted clauses are literal text and add no parameters.
    if (!f.includeBadDebt)
        where += QStringLiteral(" and SZStu=0 ");
    if (!f.includeWasted)
        where += QStringLiteral(" and WasteStu=0 ");
    return {where, params};
}

bool queryLoanRegister(Database& db, const LoanRegisterFilter& filter, const QDate& today,
                       int tqHintDays, GridRows& rows) {
    // Every clause of the fragment starts with " and", so the " where 1=1 " keeps the SQL valid
    // when the fragment is empty. In NearestKey, the ID is zero-padded to 20 digits so that text
    // order matches numeric order: ID 9 becomes 00000000000000000009 and sorts before ID 10. A
    // loan with no open line gets a null key, and the near-due columns are then returned as null.
    const SqlStatement w = loanRegisterStatement(filter, today, tqHintDays);
    // One grouped pass over the lines of the chosen loans instead of a subquery per
    // loan and column. The nearest open line is the one holding the smallest
    // (YDDate, ID) key among the open lines; SQLite takes bare columns from that row.
    const QString sql =
        QStringLiteral("with L as (select ") + loanColumns(db) +
        QStringLiteral(" from TDKMain where 1=1 ") + w.sql +
        QStringLiteral(
            "), S as (select MainID, Sum(GHTotal) as GHTotal, Sum(PayBJ-GHBJ) as DHBJ,"
            " Sum(PayLX-GHLX) as DHLX,"
            " Sum(case when GHStu<>1 then YCGHLX+OutTimeCust end) as YCGHLXTotal,"
            " Sum(case when GHStu=1 then PayLX+YCGHLX end) as MLFin,"
            " min(case when GHStu=0 Or GHStu=2 then ifnull(YDDate,'')||char(1)||"
            "printf('%020d',ID) end) as NearestKey,"
            " YDDate, PayTotal-GHTotal as NearPay, YCGHLX+OutTimeCust as NearYC"
            " from TDKYDDetail where MainID in (select ID from L) group by MainID)"
            " select L.*, B.Name as ClientName, B.ZDGZStu as ZDGZStu, B.LinkName as LinkName,"
            " B.Address as Address, B.Tel as Tel, B.Mobile as Mobil, S.GHTotal as GHTotal,"
            " S.DHBJ as DHBJ, S.DHLX as DHLX, S.YCGHLXTotal as YCGHLXTotal,"
            " L.YingHTotal-L.Total as ML, S.MLFin as MLFin,"
            " case when S.NearestKey is null then null else S.YDDate end as YDDate,"
            " case when S.NearestKey is null then null else S.NearPay end as PayTotal,"
            " case when S.NearestKey is null then null else S.NearYC end as YCGHLX,"
            " L.YingHTotal-L.YiHTotal as DHTotal"
            " from L left join TBuy B on B.ID=L.ClientID left join S on S.MainID=L.ID"
            " Order by L.BillID desc");
    // A loan with no lines still appears because of the left join, with its line aggregates null.
    return queryGridRows(db, sql, w.params, rows);
}

QVector<GridColumn> loanRegisterColumns() {
    using namespace columns;
    using D = ColumnDisplay;
    // The bill and client columns are built first so that both can be handed to setTotalsFooter
    // before they go into the list.
    GridColumn bill = text("BillID", "借贷单号", 120);
    GridColumn client = text("ClientName", "借款人", 90);
    setTotalsFooter(bill, client);
    GridColumn attention = text("ZDGZStu", "重点关注", 60);
    attention.display = D::Level;
    // Each codes caption list is in stored-value order; the rate-type captions repeat
    // rateUnitCaptions in LLType order.
    return {
        bill,
        client,
        attention,
        codes("CheckStu", "生效状态", {QStringLiteral("预登记"), QStringLiteral("已生效")}),
        date("JDStart", "借贷日期"),
        date("JDEnd", "归还截止"),
        money("Total", "贷款金额", "0.0"),
        codes(
            "LLType", "利率类型",
            {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年"),
             QStringLiteral("10日"), QStringLiteral("15日"), QStringLiteral("自定")}),
        number("LLRate", "利率(%)", "0.000"),
        money("YingHTotal", "应还总额", "0.0"),
        money("YiHTotal", "已还金额", "0.0"),
        money("DHBJ", "待还|本金", "0.0"),
        money("DHLX", "待还|利息", "0.0"),
        date("YDDate", "最近应还|约定日期"),
        money("PayTotal", "最近应还|应归还", "0.0"),
        number("YCGHLX", "最近应还|逾期利息", "0.00"),
        codes("FinStu", "归还状态", {QStringLiteral("未还"), QStringLiteral("已还")}),
        money("YCGHLXTotal", "应还延期利息"),
        number("ML", "预估毛利", "0.00", "0.00"),
        number("MLFin", "实际利润", "0.00", "0.00"),
        text("Tel", "联系电话"),
        text("Mobil", "联系手机", 100),
        text("Address", "联系地址", 160),
        text("UseFor", "贷款用途"),
        text("ZJCode", "证件号码", 140),
        text("Industry", "所属行业"),
        text("ClientType", "客户性质"),
        text("MortgageAssets", "抵债资产"),
        text("XYXT", "信用形态"),
        date("OcrDate", "登记日期"),
        text("YWJB", "业务经办"),
        text("DLR", "代理人"),
        text("desp", "备注", 120),
        codes("JTStu", "借条", {QStringLiteral("--"), QStringLiteral("已收")}),
        codes("SZStu", "放弃标志",
              {QStringLiteral("正常"), QStringLiteral("呆帐"), QStringLiteral("死帐")}),
        codes("WasteStu", "废弃状态", {QStringLiteral("正常"), QStringLiteral("废弃")}),
    };
}

}  // namespace kelvane
