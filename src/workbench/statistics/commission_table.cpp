/*
 * Builds and computes a commission table for financings. commissionStatement turns the input into
 * SQL with bound parameters, and queryCommissionTable runs it. The query then appends a row
 * number, the term in months, the overlap days and the commission to each row. termMonths,
 * overlapDays and dailyRate are the per-row steps, and commissionColumns lists the grid columns
 * that show the result fields.
 */
#include "workbench/statistics/commission_table.h"

#include <algorithm>

#include "frame/date_text.h"
#include "frame/like_pattern.h"
#include "frame/number_format.h"

namespace kelvane {

CommissionInput CommissionInput::defaults(const QDate& today) {
    CommissionInput input;
    // Start from the first of today's month: the 15th of month 5 gives a start on the 1st of month
    // 4 and an end on its last day.
    const QDate first(today.year(), today.month(), 1);
    input.start = first.addMonths(-1);
    input.end = first.addDays(-1);
    return input;
}

SqlStatement commissionStatement(const CommissionInput& input) {
    QString sql = QStringLiteral(
        "select M.ID, M.BillID, P.ClientName, M.RZStart, M.RZEnd, M.Total, M.TCRate, M.TZDirect,"
        " M.YWJB, M.LLType, M.LLRate, M.StepSays, M.Total-M.YiHTotal as BJLift"
        " from TRZMain M left join TProvider P on P.ID=M.ClientID"
        " where M.CheckStu=1 and M.WasteStu=0 and M.RZStart<? and M.RZEnd>=?");
    // The maturity is compared as a day: a stored time of day still counts.
    QVariantList params{input.end.addDays(1), input.start};
    // An empty text adds no condition; otherwise the column must contain the text, matched through
    // the pattern from likeContaining with backslash as the escape.
    const auto contains = [&](const char* column, const QString& text) {
        if (text.isEmpty())
            return;
        sql += QStringLiteral(" and M.%1 like ? escape '\\'").arg(QLatin1String(column));
        params << likeContaining(text);
    };
    contains("YWJB", input.handler);
    contains("TZDirect", input.project);
    // Ties on maturity are ordered by ID, so the row numbers are stable between runs.
    sql += QStringLiteral(" order by M.RZEnd, M.ID");
    return {sql, params};
}

int termMonths(const QDate& start, const QDate& end) {
    // 45 days gives 1.5 and rounds to 2, while 75 days gives 2.5 and rounds to 2 as well.
    return int(roundHalfEven(double(start.daysTo(end)) / 30.0));
}

qint64 overlapDays(const QDate& start, const QDate& end, const QDate& periodStart,
                   const QDate& periodEnd) {
    // The overlap runs from the later start to the earlier end: a term from day 10 to day 70 and a
    // period from day 31 to day 59 give 59 − 31 = 28 days.
    return std::max(start, periodStart).daysTo(std::min(end, periodEnd));
}

double dailyRate(int rateUnit, double rate, int customDays) {
    // Each unit divides the rate by its own day count, so unit 1 with rate 0.9 gives 0.03. Any
    // other unit uses StepSays, and zero or fewer custom days give 0.
    switch (rateUnit) {
        case 0:
            return rate;
        case 1:
            return rate / 30;
        case 2:
            return rate / 91;
        case 3:
            return rate / 365;
        case 4:
            return rate / 10;
        case 5:
            return rate / 15;
        default:
            return customDays > 0 ? rate / customDays : 0.0;
    }
}

bool queryCommissionTable(Database& db, const CommissionInput& input, GridRows& rows) {
    GridRows found;
    // The output is cleared first, so a failed query returns false with no rows.
    rows = GridRows{};
    if (!queryGridRows(db, commissionStatement(input), found))
        return false;
    const auto at = [&](const char* field) {
        return int(found.fields.indexOf(QLatin1String(field)));
    };
    const int start = at("RZStart"), end = at("RZEnd"), rate = at("TCRate"), unit = at("LLType"),
              interest = at("LLRate"), custom = at("StepSays"), outstanding = at("BJLift");
    rows.fields = found.fields;
    // The four computed values are appended to each row in this same order.
    rows.fields << QStringLiteral("SortIdx") << QStringLiteral("XQMonth")
                << QStringLiteral("JXDays") << QStringLiteral("TCTotal");
    rows.rows = std::move(found.rows);
    int number = 0;
    for (QVariantList& row : rows.rows) {
        const QDate from = dateFromSql(row[start]);
        const QDate to = dateFromSql(row[end]);
        const qint64 days = overlapDays(from, to, input.start, input.end);
        const double principal = row[outstanding].toDouble();
        const double commissionRate = row[rate].toDouble();
        // By principal: rate 1.5 on 100000 gives 1500. By interest: rate 0.9 in unit 1 gives 0.03,
        // which is 30 a day on 100000, or 840 over 28 days; at a 1.5 rate that is 12.6.
        const double commission =
            input.method == CommissionInput::OfPrincipal
                ? commissionRate * principal / 100
                : dailyRate(row[unit].toInt(), row[interest].toDouble(), row[custom].toInt()) *
                      principal / 100 * double(days) * commissionRate / 100;
        row << ++number << termMonths(from, to) << days << commission;
    }
    return true;
}

QVector<GridColumn> commissionColumns() {
    using namespace columns;
    // The number and bill columns are built first because setTotalsFooter takes both before they
    // are placed.
    GridColumn row = text("SortIdx", "序号", 50);
    GridColumn bill = text("BillID", "单号", 130);
    setTotalsFooter(row, bill);
    return {row,
            text("YWJB", "业务经办", 80),
            bill,
            text("ClientName", "出借人", 180),
            date("RZStart", "出借时间"),
            number("XQMonth", "期限", "0月"),
            money("Total", "出借金额", "0"),
            text("JXDays", "计息天数", 70),
            text("TCRate", "月提(%)", 60),
            money("TCTotal", "提成金额", "0.00"),
            text("TZDirect", "投资项目", 120)};
}

}  // namespace kelvane
