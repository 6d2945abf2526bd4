/*
 * Builds the SQL statements and grid column lists for two lender payment pages: the schedule of
 * unpaid repayment lines, and the details of lines already paid. Each statement function starts
 * from a WHERE fragment and a parameter list. It lets the shared contract filters append
 * conditions and bound values in the same order, then wraps them in a select over TRZDetail that
 * pulls lender fields through correlated subqueries on TRZMain and TProvider. The query functions
 * pass the built statement to queryGridRows, and the column functions give headers, widths and
 * formats for the selected names.
 */
#include "financing/payment_schedule.h"

#include "frame/contract_filters.h"
#include "frame/database.h"
#include "loans/collection_queries.h"

namespace kelvane {

namespace {

// Correlated subquery giving the lender ID of the current TRZDetail line. It is pasted in as text
// wherever the lender is needed, so it only works inside a query whose outer table is TRZDetail.
const char* const kLenderOfLine = "(Select ClientID from TRZMain where BillID=TRZDetail.BillID)";

// Both lender fields look up TProvider through the same subquery, so %1 appears twice and one arg
// call fills both.
QString lenderColumns() {
    const QString lender = QLatin1String(kLenderOfLine);
    return QStringLiteral(
               "(Select ZJCode from TProvider where ID=%1) as ZJCode, (Select "
               "Clientname from TProvider where ID=%1) as Clientname")
        .arg(lender);
}

}  // namespace

// The where text and params must grow in step: each helper appends its "?" placeholders together
// with their values, so the order of these calls fixes the parameter order. Every fragment starts
// with " and", which is why where is placed after "GHStu=0".
SqlStatement paymentScheduleStatement(const PaymentScheduleFilter& f) {
    QString where;
    QVariantList params;
    addAgreedDateRange(f.start, f.end, f.includeOld, where, params);
    addPartyFilter("TRZMain", "TProvider", "ClientName", "ClientCode", f.lender, where, params);
    addContractFilter("TRZMain", "TZDirect", f.project, where, params);
    // Only lines with GHStu=0 are listed, and only from contracts with CheckStu=1 and WasteStu=0;
    // ordering by YDDate puts the earliest agreed date first.
    return {QStringLiteral("Select TRZDetail.*, ") + QLatin1String(kLenderOfLine) +
                QStringLiteral(" as ClientID, (Select TZDirect from TRZMain where "
                               "BillID=TRZDetail.BillID) as TZDirect, ") +
                lenderColumns() + QStringLiteral(" from TRZDetail where GHStu=0") + where +
                QStringLiteral(" and BillID in (Select BillID from TRZMain where CheckStu=1 and "
                               "WasteStu=0) order by YDDate"),
            params};
}

bool queryPaymentSchedule(Database& db, const PaymentScheduleFilter& filter, GridRows& rows) {
    return queryGridRows(db, paymentScheduleStatement(filter), rows);
}

QVector<GridColumn> paymentScheduleColumns() {
    using namespace columns;
    // The bill and lender columns are built first so that setTotalsFooter can be given both before
    // they go into the list.
    GridColumn bill = text("BillID", "拆借单号", 120);
    GridColumn lender = text("Clientname", "出借人", 90);
    setTotalsFooter(bill, lender, "0笔");
    return {
        bill,
        lender,
        date("YDDate", "约定支付日期", "yyyy-MM-dd"),
        money("BJLift", "剩余应归付本金"),
        text("JXDays", "计息天数", 60),
        money("PayBJ", "本期应付|本金", "0.00"),
        money("PayLX", "本期应付|利息", "0.00"),
        money("PayTotal", "本期应付|合计", "0.00"),
        text("Bank", "汇款账号|开户行", 110),
        text("BankNo", "汇款账号|银行帐号", 140),
        text("KHR", "汇款账号|开户人"),
        text("ZJCode", "身份证号", 140),
        money("GHTotal", "已付金额", "0.00"),
        text("TZDirect", "投资项目"),
        codes("GHStu", "支付状态", {QStringLiteral("未支付"), QStringLiteral("已支付")}),
        text("Desp", "备注", 120),
    };
}

SqlStatement paymentDetailsStatement(const PaymentDetailsFilter& f) {
    // The end bound is end plus one day and exclusive, so every payment dated on the end day
    // itself is included; an end on the 31st binds "GHDate<" the 1st of the next month.
    QString where = QStringLiteral(" and (GHDate<? and GHDate>=?)");
    QVariantList params{f.end.addDays(1), f.start};
    where += paidStateCondition(f.state);
    addPartyFilter("TRZMain", "TProvider", "ClientName", "ClientCode", f.lender, where, params);
    addContractFilter("TRZMain", "YWJB", f.handler, where, params);
    // TCTotal multiplies the interest paid by the contract's TCRate read as a percent: GHLX 1000
    // with TCRate 5 gives 50. GHStu>=1 keeps both fully and partly paid lines.
    return {QStringLiteral("Select TRZDetail.*, GHLX*(Select TCRate from TRZMain where "
                           "BillID=TRZDetail.BillID)/100 as TCTotal, ") +
                lenderColumns() +
                QStringLiteral(", (Select YWJB from TRZMain where BillID=TRZDetail.BillID) as "
                               "YWJB from TRZDetail where GHStu>=1") +
                where + QStringLiteral(" Order by GHDate"),
            params};
}

bool queryPaymentDetails(Database& db, const PaymentDetailsFilter& filter, GridRows& rows) {
    return queryGridRows(db, paymentDetailsStatement(filter), rows);
}

QVector<GridColumn> paymentDetailsColumns() {
    using namespace columns;
    GridColumn lender = text("Clientname", "出借人", 90);
    GridColumn bill = text("BillID", "拆借单号", 120);
    // Same footer pairing as the schedule, with the lender column placed first here.
    setTotalsFooter(bill, lender, "0笔");
    return {
        lender,
        bill,
        text("ZJCode", "身份证号", 140),
        text("Bank", "汇款账号|开户银行", 110),
        text("KHR", "汇款账号|开户人"),
        text("BankNo", "汇款账号|银行帐号", 140),
        text("SortIdx", "第X笔支付", 70),
        date("YDDate", "约定支付日期", "yyyy-MM-dd"),
        date("GHDate", "支付日期", "yyyy-MM-dd"),
        money("PayTotal", "应付金额", "0.00"),
        money("GHBJ", "本期支付|本金", "0.00"),
        money("GHLX", "本期支付|利息", "0.00"),
        money("GHTotal", "本期支付|合计", "0.00"),
        number("TCTotal", "提成", "0.00"),
        text("YWJB", "业务经办"),
        text("Desp", "备注", 120),
        codes("GHStu", "GHStu",
              {QStringLiteral("待付"), QStringLiteral("已付"), QStringLiteral("部分付")}),
    };
}

}  // namespace kelvane
