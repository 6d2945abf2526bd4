/*
 * Checks a loan before it is stored or before the editor closes. The checks cover the borrower's
 * credit line read from TBuy, principal the schedule leaves unscheduled, and missing basic fields.
 * Each function returns an empty string when the loan passes and otherwise the message to show, so
 * callers test isEmpty() and stop at the first refusal. The credit-line check sums the borrower's
 * other loans straight from TDKYDDetail or TDKMain through the data module.
 */
#include "loans/loan_checks.h"

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/number_format.h"
#include "loans/bill_numbers.h"
#include "loans/loan_totals.h"

namespace kelvane {

namespace {

// These are the values of TBuy.SXType. A value outside these three takes neither branch below, so
// it passes with no limit applied.
enum CreditLine { NoCreditLine = 0, Revolving = 1, PerPeriod = 2 };

double sumOf(const QString& sql, const SqlParams& params) {
    return DM().GetDataBySQL(sql, params).toDouble();
}

}  // namespace

QString CheckSXLimit(qint64 borrowerId, const QString& billId, double amount) {
    QueryResult r;
    // A failed query or an unknown borrower applies no limit at all.
    if (!DM().db().select(
            QStringLiteral(
                "Select SXType, SXLimit, SXLimitDate, SXLimitDateE from TBuy where ID=?"),
            {borrowerId}, r) ||
        r.rows.isEmpty())
        return QString();
    const QVariantList& row = r.rows.first();
    const int type = row.value(0).toInt();
    if (type == NoCreditLine)
        return QString();
    const qint64 limit = row.value(1).toLongLong();
    // With a credit line switched on and a limit of 0, every amount is refused, even 0.
    if (limit == 0)
        return QStringLiteral("选定顾客启用了授信，且授信额度为0！");
    if (type == Revolving) {
        // Unpaid and partly paid lines of the other loans count in full.
        const double used = sumOf(
            QStringLiteral("Select Sum(PayBJ+PayLX) from TDKYDDetail where GHStu<>1 and BillID in "
                           "(Select BillID from TDKMain where ClientID=? and BillID<>?)"),
            {borrowerId, billId});
        // The 0.001 slack absorbs floating-point noise. For example, with limit 10000 and used
        // 6000, an amount of 4000 passes (10000.001 < 10000 is false), while 4000.01 is refused.
        if (double(limit) + 0.001 < amount + used)
            return QStringLiteral("选定顾客授信额度（可循环授信）是：") + QString::number(limit) +
                   QStringLiteral("，未归还本金利息金额为：") +
                   formatNumber(used, QStringLiteral("0.00")) +
                   QStringLiteral("\n您输入的贷款金额已经超过授信额度");
    } else if (type == PerPeriod) {
        // The window is read from SXLimitDate and SXLimitDateE. It is inclusive at both ends
        // because the query's upper bound is the day after `to`, taken as exclusive.
        const QDate from = dateFromSql(row.value(2));
        const QDate to = dateFromSql(row.value(3));
        // Counts the totals of loans started inside the window, whether or not they are repaid. It
        // excludes billId so the loan being edited is not counted against itself.
        const double used = sumOf(
            QStringLiteral("Select Sum(Total) from TDKMain where JDStart>=? and JDStart<? and "
                           "ClientID=? and BillID<>?"),
            {sqlDate(from), sqlDate(to.addDays(1)), borrowerId, billId});
        if (double(limit) + 0.001 < amount + used)
            return QStringLiteral("选定顾客授信额度（非循环授信）是：") + QString::number(limit) +
                   QStringLiteral("，已借款金额（含本期间内已还完）为：") +
                   formatNumber(used, QStringLiteral("0.00")) +
                   QStringLiteral("\n您输入的贷款金额已经超过授信额度");
    }
    return QString();
}

QString CheckYD(const QList<LoanLine>& lines) {
    // Builds the message only when the schedule falls short, naming the unscheduled principal in
    // 0.00 form.
    if (coversPrincipal(lines))
        return QString();
    return QStringLiteral("还有剩余本金：") +
           formatNumber(unscheduledPrincipal(lines), QStringLiteral("0.00")) +
           QStringLiteral(
               " 元未指定归还约定！\n请点右边[增加]按钮增加约定，然后点[保存]按钮存储数据！");
}

// The checks run in this order and the first failure wins. The loan number is checked last,
// through CheckBillID with the loan's own ID.
QString checkLoanSave(const LoanContract& contract) {
    if (contract.lines.isEmpty())
        return QStringLiteral("请至少指定一条还贷约定！");
    if (contract.loan.ClientID <= 0)
        return QStringLiteral("请指定贷款顾客！");
    if (contract.loan.JDEnd < contract.loan.JDStart)
        return QStringLiteral("到期日期必须大于等于放款日期");
    return CheckBillID(contract.loan.BillID, contract.loan.ID);
}

}  // namespace kelvane
