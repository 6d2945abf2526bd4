#include "workbench/statistics/fund_daily_report.h"

#include "frame/database.h"

namespace kelvane {

namespace {

constexpr const char* kLabels[18] = {"自有资金",
                                     "拆借资金",
                                     "本金总额",
                                     "到期本金",
                                     "  （1）到期已收回本金",
                                     "  （2）到期未收回本金",
                                     "本金余额",
                                     "利息总额",
                                     "到期利息",
                                     "  （1）到期已收回利息",
                                     "  （2）到期未收回利息",
                                     "利息余额",
                                     "拆借资金总额",
                                     "已偿还资金",
                                     "拆借资金余额",
                                     "拆借利息总额",
                                     "已偿还利息",
                                     "拆借利息余额"};

// Every figure in one statement of four grouped passes, in row order (DataType
// 0..17). ?1 is the day after the reference day.
const char* const kFigures =
    "select R.Own, R.Borrowed, K.Total, L.DQBJ, L.GHBJ, L.DQDGHBJ, L.BJLift, L.LXTotal, L.DQLX,"
    " L.GHLX, L.DQDGHLX, L.LXLift, R.Total, F.PaidBJ, F.OpenBJ, F.LXTotal, F.PaidLX, F.OpenLX"
    " from (select sum(case when P.MainType=1 then m.Total end) as Own,"
    "  sum(case when P.MainType=1 then null else m.Total end) as Borrowed, sum(m.Total) as Total"
    "  from TRZMain m left join TProvider P on P.ID=m.ClientID where m.CheckStu=1) R,"
    " (select sum(Total) as Total from TDKMain where CheckStu=1) K,"
    " (select sum(case when d.YDDate<?1 then d.PayBJ end) as DQBJ, sum(d.GHBJ) as GHBJ,"
    "  sum(case when d.YDDate<?1 and d.GHStu<>1 then d.PayBJ-d.GHBJ end) as DQDGHBJ,"
    "  sum(case when d.YDDate>=?1 then d.PayBJ-d.GHBJ end) as BJLift, sum(d.PayLX) as LXTotal,"
    "  sum(case when d.YDDate<?1 and d.GHStu<>0 then d.PayLX end) as DQLX,"
    "  sum(case when d.GHStu<>0 then d.GHLX end) as GHLX,"
    "  sum(case when d.YDDate<?1 and d.GHStu<>1 then d.PayLX-d.GHLX end) as DQDGHLX,"
    "  sum(case when d.YDDate>=?1 then d.PayLX-d.GHLX end) as LXLift"
    "  from TDKYDDetail d join TDKMain k on k.ID=d.MainID where k.CheckStu=1) L,"
    " (select sum(case when d.GHStu=1 then d.PayBJ end) as PaidBJ,"
    "  sum(case when d.GHStu<>1 then d.PayBJ end) as OpenBJ, sum(d.PayLX) as LXTotal,"
    "  sum(case when d.GHStu=1 then d.PayLX end) as PaidLX,"
    "  sum(case when d.GHStu<>1 then d.PayLX end) as OpenLX"
    "  from TRZDetail d join TRZMain m on m.ID=d.MainID where m.CheckStu=1) F";

int sectionOf(int dataType) {
    return dataType < 2 ? 0 : dataType < 12 ? 1 : 2;
}

}  // namespace

QString fundDailyReportLabel(int dataType) {
    QString label = QString::fromUtf8(kLabels[dataType]);
    if (dataType >= 2)
        label += QLatin1Char('\t');
    return label;
}

bool queryFundDailyReport(Database& db, const QDate& reference, GridRows& rows) {
    rows = GridRows{};
    GridRows figures;
    if (!queryGridRows(db, QLatin1String(kFigures), {reference.addDays(1)}, figures) ||
        figures.rows.size() != 1)
        return false;
    rows.fields = {QStringLiteral("YWType"), QStringLiteral("DataType"), QStringLiteral("Data")};
    const QVariantList& values = figures.rows.front();
    for (int i = 0; i < 18; ++i)
        rows.rows.append(QVariantList{sectionOf(i), i, values.value(i)});
    return true;
}

QVector<GridColumn> fundDailyReportColumns() {
    using namespace columns;
    GridColumn data = money("Data", "业务数据");
    data.width = 140;
    GridColumn label = text("DataType", "数据说明", 220);
    label.display = ColumnDisplay::Codes;
    for (int i = 0; i < 18; ++i)
        label.codes << fundDailyReportLabel(i);
    GridColumn section = codes("YWType", "数据类型",
                               {QStringLiteral("一：投入资金"), QStringLiteral("二：外放贷款"),
                                QStringLiteral("三：拆借资金")});
    section.width = 110;
    return {section, label, data};
}

}  // namespace kelvane
