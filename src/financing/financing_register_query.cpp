/*
 * Builds the query behind the financing register grid and lists that grid's columns. The filter is
 * first passed through effectiveFilter. financingRegisterStatement then turns it into a
 * where-clause whose positional parameters are appended in the same order as their placeholders,
 * and wraps it in a query that adds the lender's particulars and the earliest unpaid line of each
 * contract. queryFinancingRegister runs that statement into GridRows. The column field names match
 * the query's aliases.
 */
#include "financing/financing_register_query.h"

#include "frame/database.h"
#include "frame/like_pattern.h"

namespace kelvane {

FinancingRegisterFilter FinancingRegisterFilter::defaults(const QDate& today) {
    FinancingRegisterFilter f;
    // The window covers today and the 30 days before it, because the statement treats end as
    // inclusive.
    f.start = today.addDays(-30);
    f.end = today;
    return f;
}

FinancingRegisterFilter FinancingRegisterFilter::effectiveFilter() const {
    FinancingRegisterFilter f = *this;
    // Only the returned copy is changed; the panel's own byDate and paid stay as the operator set
    // them.
    if (f.dueSoon) {
        f.byDate = false;
        f.paid = Open;
    }
    return f;
}

SqlStatement financingRegisterStatement(const FinancingRegisterFilter& input, const QDate& today,
                                        int tqHintDays) {
    // Everything below reads f, so the due-soon override holds even when the caller passes the raw
    // panel.
    const FinancingRegisterFilter f = input.effectiveFilter();
    QString where;
    QVariantList params;
    // An empty text adds no condition; otherwise the pattern from likeContaining is bound with
    // backslash as the escape character.
    const auto contains = [&](const char* column, const QString& text) {
        if (text.isEmpty())
            return;
        where += QStringLiteral(" and %1 like ? escape '\\'").arg(QLatin1String(column));
        params << likeContaining(text);
    };
    if (f.byDate) {
        where += QStringLiteral(" and OcrDate>=? and OcrDate<?");
        // The upper bound is the day after end and is exclusive, so registrations at any time on
        // the end day still match.
        params << f.start << f.end.addDays(1);
    }
    contains("BillID", f.billId);
    contains("TZDirect", f.project);
    contains("YWJB", f.handler);
    if (!f.lender.isEmpty()) {
        where += QStringLiteral(
            " and CLientID in (Select ID from TProvider where ClientName like ? "
            "escape '\\' Or ClientCode Like ? escape '\\')");
        // The same pattern is bound twice, once for the name and once for the code placeholder.
        params << likeContaining(f.lender) << likeContaining(f.lender);
    }
    if (f.dueSoon) {
        where += QStringLiteral(
            " and BillID in (Select Distinct BillID from TRZDetail where YDDate<? and GHStu=0)");
        // This picks contracts with an unpaid line (GHStu=0) that is overdue or falls due within
        // the hint: with tqHintDays 7, YDDate must be before today plus 7, which covers up to six
        // days ahead.
        params << today.addDays(tqHintDays);
    }
    // Each Any value maps to -1, which skips its column; 0 or 1 is compared directly, so paid=Open
    // becomes FinStu=0.
    const std::pair<int, const char*> choices[] = {
        {f.paid == FinancingRegisterFilter::AnyPaid ? -1 : f.paid, "FinStu"},
        {f.effective == FinancingRegisterFilter::AnyEffective ? -1 : f.effective, "CheckStu"},
        {f.kind == FinancingRegisterFilter::AnyKind ? -1 : f.kind, "MainType"}};
    for (const auto& [value, column] : choices)
        if (value >= 0) {
            where += QStringLiteral(" and %1=?").arg(QLatin1String(column));
            params << value;
        }
    // Discarded contracts are shown only when asked for.
    if (!f.includeWasted)
        where += QStringLiteral(" and WasteStu=0");
    // The lender's particulars by one join, the first unpaid line by one grouped pass.
    const QString sql =
        QStringLiteral("with C as (select * from TRZMain where 1=1") + where +
        QStringLiteral(
            "), N as (select MainID, min(ifnull(YDDate,'')||char(1)||printf('%020d',ID)) as K, "
            "YDDate, PayTotal from TRZDetail where GHStu=0 and MainID in (select ID from C) "
            "group by MainID)"
            " select C.*, P.ClientName as ClientName, P.LinkName as LinkName, P.Address as "
            "Address, P.Bank as Bank, P.BankNo as BankNo, P.Tele as Tel, P.ZJCode as ZJCode, "
            "P.MobileCode as Mobil, N.YDDate as YDDate, N.PayTotal as PayTotal"
            " from C left join TProvider P on P.ID=C.ClientID left join N on N.MainID=C.ID"
            " Order by C.BillID desc");
    // In N, K is the unpaid line's date, then a separator, then its ID zero-padded to 20 digits,
    // so string order follows date and then numeric ID (9 sorts before 10). With a bare min(),
    // SQLite takes YDDate and PayTotal from the row holding that minimum, which is each contract's
    // earliest unpaid line; a NULL date becomes '' and sorts first. The left joins keep contracts
    // that have no unpaid line or no lender row, with NULLs in those fields.
    return {sql, params};
}

bool queryFinancingRegister(Database& db, const FinancingRegisterFilter& filter, const QDate& today,
                            int tqHintDays, GridRows& rows) {
    // The result is whatever queryGridRows reports, and rows receives what it read.
    return queryGridRows(db, financingRegisterStatement(filter, today, tqHintDays), rows);
}

// Each field name is either a TRZMain column or an alias from the statement (Tel, Mobil, YDDate,
// PayTotal); a name with "|" shares its header before the bar with its neighbour.
QVector<GridColumn> financingRegisterColumns() {
    using namespace columns;
    GridColumn bill = text("BillID", "拆借单号", 120);
    GridColumn lender = text("ClientName", "出借人", 90);
    setTotalsFooter(bill, lender);
    GridColumn end = date("RZEnd", "约定归还时间");
    // A contract without maturity has a NULL RZEnd, which this column shows as 活期.
    end.emptyText = QStringLiteral("活期");
    return {codes("CheckStu", "生效状态", {QStringLiteral("预登记"), QStringLiteral("已生效")}),
            bill,
            lender,
            codes("MainType", "拆借类别", {QStringLiteral("外拆"), QStringLiteral("自有")}),
            text("TZDirect", "投资项目"),
            date("RZStart", "拆借时间"),
            end,
            codes("LLType", "计息方式",
                  {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"),
                   QStringLiteral("年"), QStringLiteral("10日"), QStringLiteral("15日"),
                   QStringLiteral("自定")}),
            number("LLRate", "利率(%)", "0.0000"),
            money("Total", "拆借金额", "0.00"),
            money("YiHTotal", "已归还", "0.00"),
            date("YDDate", "最近应付|日期"),
            money("PayTotal", "最近应付|金额", "0.00"),
            text("YWJB", "业务经办"),
            text("Bank", "出借人收款开户行", 110),
            text("BankNo", "出借人收款帐号", 140),
            number("TCRate", "提成比例(%)", "0.00"),
            text("Address", "联系地址", 140),
            text("LinkName", "联系人"),
            text("Tel", "联系电话", 100),
            text("Mobil", "手机号码", 100),
            text("ZJCode", "证件号码", 140),
            text("Desp", "备注", 120),
            codes("FinStu", "完成状态", {QStringLiteral("未付完"), QStringLiteral("已付完")}),
            date("OcrDate", "登记日期"),
            codes("JTStu", "借条", {QStringLiteral("--"), QStringLiteral("已发")}),
            codes("WasteStu", "废弃状态", {QStringLiteral("正常"), QStringLiteral("废弃")})};
}

}  // namespace kelvane
