/*
 * Computes the one-row profit analysis from two scalar subqueries and appends LR in code.
 */
#include "workbench/statistics/profit_analysis.h"

namespace kelvane {

bool queryProfitAnalysis(Database& db, const QDate& start, const QDate& end, GridRows& rows) {
    // ?2 is bound to the day after end, so GHDate<?2 still includes lines dated on the end day.
    const bool ok = queryGridRows(
        db,
        QStringLiteral(
            "select (select sum(GHLX+OutTimeCust+YCGHLX) from TDKYDDetail where GHStu=1 and "
            "GHDate>=?1 and GHDate<?2) as LXGH, (select sum(GHLX) from TRZDetail where GHStu=1 "
            "and GHDate>=?1 and GHDate<?2) as LXZF"),
        {start, end.addDays(1)}, rows);
    if (!ok || rows.rows.size() != 1)
        return false;
    rows.fields << QStringLiteral("LR");
    QVariantList& row = rows.rows.front();
    row << row[0].toDouble() - row[1].toDouble();
    return true;
}

QVector<GridColumn> profitAnalysisColumns() {
    using namespace columns;
    QVector<GridColumn> out{money("LXGH", "本期收回利息（含逾期手续费/复利利息）"),
                            money("LXZF", "本期支付利息"), money("LR", "预估毛利")};
    for (GridColumn& c : out)
        c.width = 200;
    // Every column is 200 wide except the first, which is widened to 300 for its long caption.
    out[0].width = 300;
    return out;
}

}  // namespace kelvane
