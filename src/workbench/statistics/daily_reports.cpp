#include "workbench/statistics/daily_reports.h"

#include "frame/like_pattern.h"

namespace kelvane {

namespace {

// One value column: the field and the summed expression over the lines "d"
// (null when no line qualifies, so that a party without such lines shows empty).
struct SummedField {
    const char* field;
    const char* expression;
};

// ?1 is the day after the reference day: a line is due when its date is before it.
constexpr SummedField kLoanFields[] = {
    {"DQBJ", "case when d.YDDate<?1 then d.PayBJ end"},
    {"DQGHBJ", "case when d.GHStu<>0 then d.GHBJ end"},
    {"DQDGHBJ", "case when d.YDDate<?1 and d.GHStu<>1 then d.PayBJ-d.GHBJ end"},
    {"BJLift", "case when d.YDDate>=?1 and d.GHStu<>1 then d.PayBJ-d.GHBJ end"},
    {"LXTotal", "d.PayLX"},
    {"DQLX", "case when d.YDDate<?1 and d.GHStu<>0 then d.PayLX end"},
    {"DQGHLX", "case when d.GHStu<>0 then d.GHLX end"},
    {"DQDGHLX", "case when d.YDDate<?1 and d.GHStu<>1 then d.PayLX-d.GHLX end"},
    {"LXLift", "case when d.YDDate>=?1 and d.GHStu<>1 then d.PayLX-d.GHLX end"},
};

// Financing lines are paid whole: the agreed amounts stand for paid or unpaid.
constexpr SummedField kFinancingFields[] = {
    {"DQBJ", "case when d.YDDate<?1 then d.PayBJ end"},
    {"DQGHBJ", "case when d.GHStu<>0 then d.PayBJ end"},
    {"DQDGHBJ", "case when d.YDDate<?1 and d.GHStu<>1 then d.PayBJ end"},
    {"BJLift", "case when d.YDDate>=?1 and d.GHStu<>1 then d.PayBJ end"},
    {"LXTotal", "d.PayLX"},
    {"DQLX", "case when d.YDDate<?1 then d.PayLX end"},
    {"DQGHLX", "case when d.GHStu<>0 then d.PayLX end"},
    {"DQDGHLX", "case when d.YDDate<?1 and d.GHStu<>1 then d.PayLX end"},
    {"LXLift", "case when d.YDDate>=?1 and d.GHStu<>1 then d.PayLX end"},
};

struct ReportTables {
    const char* party;      // TBuy / TProvider
    const char* nameField;  // Name / ClientName
    const char* codeField;  // Code / ClientCode
    const char* contracts;  // TDKMain / TRZMain
    const char* lines;      // TDKYDDetail / TRZDetail
};

// Two grouped passes (contracts, lines of effective non-wasted contracts) joined
// to every party: the whole report in one statement.
template <std::size_t N>
SqlStatement dailyReportStatement(const DailyReportInput& input, const ReportTables& t,
                                  const SummedField (&fields)[N]) {
    QString sums;
    QString totals;
    QString picks;
    for (const SummedField& f : fields) {
        const QString field = QLatin1String(f.field);
        sums += QStringLiteral(", sum(%1) as %2").arg(QLatin1String(f.expression), field);
        totals += QStringLiteral(", sum(A.%1) as %1").arg(field);
        picks += QStringLiteral(", C.%1").arg(field);
    }
    const QString name = QLatin1String(t.nameField);
    // The lines are summed per contract first: grouping the few contracts by
    // party then is cheaper than grouping every line.
    QString sql = QStringLiteral(
                      "select P.ID, P.%1, C.BJTotal%2 from %3 P left join"
                      " (select k.ClientID, sum(k.Total) as BJTotal%4 from %5 k left join"
                      " (select d.MainID%6 from %7 d group by d.MainID) A on A.MainID=k.ID"
                      " where k.CheckStu=1 and k.WasteStu=0 group by k.ClientID) C"
                      " on C.ClientID=P.ID where 1=1")
                      .arg(name, picks, QLatin1String(t.party), totals, QLatin1String(t.contracts),
                           sums, QLatin1String(t.lines));
    QVariantList params{input.reference.addDays(1)};
    if (!input.party.isEmpty()) {
        sql += QStringLiteral(" and (P.%1 like ?2 escape '\\' or P.%2 like ?2 escape '\\')")
                   .arg(name, QLatin1String(t.codeField));
        params << likeContaining(input.party);
    }
    // Parties without contracts last, whatever the database's place for nulls.
    sql += QStringLiteral(
               " order by case when C.BJTotal is null then 1 else 0 end, C.BJTotal desc, P.%1")
               .arg(name);
    return {sql, params};
}

constexpr ReportTables kLoanTables{"TBuy", "Name", "Code", "TDKMain", "TDKYDDetail"};
constexpr ReportTables kFinancingTables{"TProvider", "ClientName", "ClientCode", "TRZMain",
                                        "TRZDetail"};

QVector<GridColumn> dailyReportColumns(const char* nameField, const char* nameTitle,
                                       const char* const (&titles)[10]) {
    using namespace columns;
    GridColumn name = text(nameField, nameTitle, 160);
    name.footer = FooterKind::Count;
    name.footerFormat = QStringLiteral("合计0条");
    QVector<GridColumn> out{name};
    const char* fields[] = {"BJTotal", "DQBJ", "DQGHBJ", "DQDGHBJ", "BJLift",
                            "LXTotal", "DQLX", "DQGHLX", "DQDGHLX", "LXLift"};
    for (int i = 0; i < 10; ++i) {
        out << money(fields[i], titles[i], "0.00");
        out.back().width = 110;  // room for the footer sums of a large business
    }
    return out;
}

}  // namespace

SqlStatement loanDailyReportStatement(const DailyReportInput& input) {
    return dailyReportStatement(input, kLoanTables, kLoanFields);
}

bool queryLoanDailyReport(Database& db, const DailyReportInput& input, GridRows& rows) {
    const SqlStatement s = loanDailyReportStatement(input);
    return queryGridRows(db, s.sql, s.params, rows);
}

QVector<GridColumn> loanDailyReportColumns() {
    const char* const titles[10] = {
        "本金|本金总额",         "本金|到期本金", "本金|已收回本金", "本金|已到期未收回本金",
        "本金|本金余额",         "利息|利息总额", "利息|到期利息",   "利息|到期收回利息",
        "利息|已到期未收回利息", "利息|利息余额"};
    return dailyReportColumns("Name", "借款单位/个人", titles);
}

SqlStatement financingDailyReportStatement(const DailyReportInput& input) {
    return dailyReportStatement(input, kFinancingTables, kFinancingFields);
}

bool queryFinancingDailyReport(Database& db, const DailyReportInput& input, GridRows& rows) {
    const SqlStatement s = financingDailyReportStatement(input);
    return queryGridRows(db, s.sql, s.params, rows);
}

QVector<GridColumn> financingDailyReportColumns() {
    const char* const titles[10] = {
        "本金|本金总额",         "本金|到期本金", "本金|支付本金", "本金|已到期未支付本金",
        "本金|本金余额",         "利息|利息总额", "利息|到期利息", "利息|到期已付利息",
        "利息|已到期未支付利息", "利息|利息余额"};
    return dailyReportColumns("ClientName", "出借单位/个人", titles);
}

QStringList dailyReportChartMeasures() {
    return {QStringLiteral("本金总额<BJTotal"),       QStringLiteral("本金余额<BJLift"),
            QStringLiteral("到期未收回本金<DQDGHBJ"), QStringLiteral("利息总额<LXTotal"),
            QStringLiteral("到期未收回利息<DQDGHLX"), QStringLiteral("利息余额<LXLift")};
}

}  // namespace kelvane
