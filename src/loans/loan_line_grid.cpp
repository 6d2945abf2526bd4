/*
 * Describes the grid of a loan's repayment lines: each column's field, title, display kind, format
 * and footer total, the fields to hide, and the conversion of LoanLine records into rows.
 * loanLineRows takes its field list from loanLineColumns, so the values it appends for each line
 * must keep exactly that column order, with ID added last.
 */
#include "loans/loan_line_grid.h"

#include "frame/date_text.h"

namespace kelvane {

namespace {

// Titles and footer formats are read as UTF-8 because they hold Chinese text; field names and
// formats are read as Latin-1.
GridColumn column(const char* field, const char* title, ColumnDisplay display,
                  const char* format = "", FooterKind footer = FooterKind::None,
                  const char* footerFormat = "") {
    GridColumn c;
    c.field = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.display = display;
    c.format = QLatin1String(format);
    c.footer = footer;
    c.footerFormat = QString::fromUtf8(footerFormat);
    return c;
}

}  // namespace

QVector<GridColumn> loanLineColumns(const QString& moneyFormat) {
    const auto money = ColumnDisplay::Money;
    const auto number = ColumnDisplay::Number;
    const auto sum = FooterKind::Sum;
    GridColumn state = column("GHStu", "归还状态", ColumnDisplay::Codes);
    // The texts shown for the repayment state GHStu.
    state.codes = {QStringLiteral("未还"), QStringLiteral("已还"), QStringLiteral("部分还")};
    GridColumn payTotal = column("PayTotal", "应还|应还款额", money, "", sum);
    // Only the amount due sums in the caller's money format; the other sums use a fixed "0.00".
    payTotal.footerFormat = moneyFormat;
    // The period column's footer counts rows rather than summing; BJLift, the dates and the texts
    // have no footer.
    return {column("SortIdx", "还贷期次", ColumnDisplay::Text, "", FooterKind::Count, "共0期"),
            column("YDDate", "约定归还日期", ColumnDisplay::Date, "yy-MM-dd"),
            column("JXDays", "计息天数", ColumnDisplay::Text),
            column("BJLift", "贷款本金", money),
            column("PayBJ", "应还|应还本金", number, "0.00", sum, "0.00"),
            column("PayLX", "应还|应还利息", number, "0.00", sum, "0.00"),
            payTotal,
            column("GHTotal", "已还金额", money, "", sum, "0.00"),
            state,
            column("NeedGH", "待归还", number, "0.00", sum, "0.00"),
            column("YCGHLX", "延期利息", money, "", sum, "0.00"),
            column("YCGHLXGHStu", "延期利息归还状态", ColumnDisplay::Text),
            column("OutTimeCust", "逾期手续费", money, "", sum, "0.00"),
            column("GHDate", "归还日期", ColumnDisplay::Date, "yy-MM-dd"),
            column("Desp", "备注", ColumnDisplay::Text)};
}

QStringList hiddenLoanLineFields(int monthLXType) {
    // NeedGH and YCGHLXGHStu are hidden in every case; with monthLXType 0 or 2, JXDays is hidden
    // too, three fields in all.
    QStringList hidden{QStringLiteral("NeedGH"), QStringLiteral("YCGHLXGHStu")};
    if (monthLXType != 1)
        hidden << QStringLiteral("JXDays");
    return hidden;
}

GridRows loanLineRows(const QList<LoanLine>& lines) {
    GridRows rows;
    // Called with the default format only to take the field names, which the format does not
    // change.
    for (const GridColumn& c : loanLineColumns())
        rows.fields << c.field;
    // ID has no grid column; it is appended after the columns so each row can be traced to its
    // line.
    rows.fields << QStringLiteral("ID");
    for (const LoanLine& l : lines) {
        // One value per column in the same order; SortIdx 3 shows as "第3期", and the dates pass
        // through sqlDate and sqlMoment.
        rows.rows << QVariantList{QStringLiteral("第%1期").arg(l.SortIdx),
                                  sqlDate(l.YDDate),
                                  l.JXDays,
                                  l.BJLift,
                                  l.PayBJ,
                                  l.PayLX,
                                  l.PayTotal,
                                  l.GHTotal,
                                  l.GHStu,
                                  l.NeedGH,
                                  l.YCGHLX,
                                  l.YCGHLXGHStu,
                                  l.OutTimeCust,
                                  sqlMoment(l.GHDate),
                                  l.Desp,
                                  l.ID};
    }
    return rows;
}

}  // namespace kelvane
