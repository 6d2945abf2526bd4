/*
 * Describes the financing editor's schedule grid and turns its lines into rows for it. Row values
 * are listed in the same order as the columns, with the line's ID added as a final field that has
 * no column.
 */
#include "financing/financing_line_grid.h"

#include "frame/date_text.h"

namespace kelvane {

QVector<GridColumn> financingLineColumns() {
    using namespace columns;
    // The batch column's footer counts the rows under the format "共0期".
    GridColumn batch = text("SortIdx", "付息批次", 70);
    batch.footer = FooterKind::Count;
    batch.footerFormat = QStringLiteral("共0期");
    GridColumn payTotal = money("PayTotal", "应付金额", "0.00");
    return {batch,
            date("YDDate", "约定付息日期", "yy-MM-dd"),
            text("JXDays", "计息天数", 60),
            money("BJLift", "融资本金"),
            number("PayBJ", "支付本金", "0.00", "0.00"),
            number("PayLX", "支付利息", "0.00", "0.00"),
            payTotal,
            codes("GHStu", "支付状态",
                  {QStringLiteral("未还"), QStringLiteral("已还"), QStringLiteral("部分付")}),
            money("GHTotal", "已支付", "0.00"),
            text("Desp", "备注", 120)};
}

GridRows financingLineRows(const QList<FinancingLine>& lines) {
    GridRows rows;
    // Field names are taken from the columns so each value below lines up with its column;
    // reordering one list without the other shifts the values.
    for (const GridColumn& c : financingLineColumns())
        rows.fields << c.field;
    rows.fields << QStringLiteral("ID");
    for (const FinancingLine& l : lines)
        rows.rows << QVariantList{QStringLiteral("第%1期").arg(l.SortIdx),
                                  sqlDate(l.YDDate),
                                  l.JXDays,
                                  l.BJLift,
                                  l.PayBJ,
                                  l.PayLX,
                                  l.PayTotal,
                                  l.GHStu,
                                  l.GHTotal,
                                  l.Desp,
                                  l.ID};
    return rows;
}

}  // namespace kelvane
