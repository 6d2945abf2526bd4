/*
 * Builds the eighteen-row fund daily report. One query sums the checked financing contracts by
 * provider type. The effective loan contracts and the effective financing contracts are each read
 * in two passes: first their contract totals into a principal sum, then their schedule lines into
 * one LineTotals split by due day and repayment state. The figures are laid out in DataType order
 * 0 to 17, each tagged with its section, and the columns show the section and the label through
 * codes over those numbers. Any failed query, or a funds result that is not exactly one row, makes
 * the report fail with no rows.
 */
#include "workbench/statistics/fund_daily_report.h"

#include "frame/database.h"
#include "frame/row_pass.h"
#include "workbench/statistics/line_sums.h"
#include "workbench/statistics/row_slots.h"

namespace kelvane {

namespace {

// Row labels indexed by DataType; their order must match the order of values built in
// queryFundDailyReport and the count of 18 its loops use.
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

// Funds put in (rows 0 and 1) and the financing total (row 12).
const char* const kFunds =
    "select sum(case when P.MainType=1 then m.Total end),"
    " sum(case when P.MainType=1 then null else m.Total end), sum(m.Total)"
    " from TRZMain m left join TProvider P on P.ID=m.ClientID where m.CheckStu=1";

// Rows 3 to 11, over the lines of effective loans.
constexpr SummedField kLoanFigures[] = {
    {When::Due, State::Any, Amount::AgreedPrincipal},
    {When::Always, State::Any, Amount::PaidPrincipal},
    {When::Due, State::Open, Amount::OpenPrincipal},
    {When::NotDue, State::Any, Amount::OpenPrincipal},
    {When::Always, State::Any, Amount::AgreedInterest},
    {When::Due, State::Touched, Amount::AgreedInterest},
    {When::Always, State::Touched, Amount::PaidInterest},
    {When::Due, State::Open, Amount::OpenInterest},
    {When::NotDue, State::Any, Amount::OpenInterest},
};

// Rows 13 to 17, over the lines of effective financings: paid whole.
constexpr SummedField kFinancingFigures[] = {
    {When::Always, State::Repaid, Amount::AgreedPrincipal},
    {When::Always, State::Open, Amount::AgreedPrincipal},
    {When::Always, State::Any, Amount::AgreedInterest},
    {When::Always, State::Repaid, Amount::AgreedInterest},
    {When::Always, State::Open, Amount::AgreedInterest},
};

// The lines of a table's effective contracts (their waste marks not looked
// at), and the contracts' amounts.
bool sumEffectiveContracts(Database& db, const char* contracts, const char* lines,
                           const QDate& reference, Sum& principal, LineTotals& totals) {
    // Only membership matters here: every effective contract gets slot 0, so slotOf returns -1
    // only for IDs never inserted, which keeps the lines of unchecked contracts out of the totals.
    RowSlots effective;
    // The line pass runs only after the contract pass succeeded; a failure in either returns false
    // with partial sums, which the caller then discards.
    return passRows(db,
                    QStringLiteral("select %1(ID, Total) from %2 where CheckStu=1")
                        .arg(QLatin1String(kEachRow), QLatin1String(contracts)),
                    {},
                    [&](const PassedRow& contract) {
                        effective.insert(contract.integer(0), 0);
                        // The principal total comes from the contracts' Total, not from their
                        // lines; with no effective contract it stays empty and is shown as null.
                        principal.add(contract.real(1));
                    }) &&
           sumScheduleLines(db, lines, reference, [&](qint64 contract) {
               // All effective contracts share one LineTotals, so every figure covers the whole
               // business.
               return effective.slotOf(contract) >= 0 ? &totals : nullptr;
           });
}

// Section for YWType: rows 0-1 are funds put in (0), rows 2-11 loans (1), rows 12-17 financings
// (2); for example DataType 12 gives 2.
int sectionOf(int dataType) {
    return dataType < 2 ? 0 : dataType < 12 ? 1 : 2;
}

}  // namespace

// dataType must lie in 0..17, since it indexes kLabels directly.
QString fundDailyReportLabel(int dataType) {
    QString label = QString::fromUtf8(kLabels[dataType]);
    if (dataType >= 2)
        label += QLatin1Char('\t');
    return label;
}

bool queryFundDailyReport(Database& db, const QDate& reference, GridRows& rows) {
    // Cleared first so that every early return leaves no rows.
    rows = GridRows{};
    GridRows funds;
    Sum lent, borrowed;
    LineTotals loanLines, financingLines;
    // Exactly one funds row is required; a financing whose ClientID matches no TProvider falls
    // into the else branch, so it counts in row 1 rather than row 0.
    if (!queryGridRows(db, QLatin1String(kFunds), {}, funds) || funds.rows.size() != 1 ||
        !sumEffectiveContracts(db, "TDKMain", "TDKYDDetail", reference, lent, loanLines) ||
        !sumEffectiveContracts(db, "TRZMain", "TRZDetail", reference, borrowed, financingLines))
        return false;
    const QVariantList& fund = funds.rows.front();
    // Values follow DataType order: rows 0 and 1 come from the funds query, row 2 is the effective
    // loans' principal total, then the nine loan figures fill rows 3 to 11.
    QVariantList values{fund.value(0), fund.value(1), lent.result()};
    for (const SummedField& f : kLoanFigures)
        values << loanLines.field(f);
    // Row 12 is the funds query's third sum, which covers all checked financing totals whatever
    // the provider type; the five financing figures follow as rows 13 to 17.
    values << fund.value(2);
    for (const SummedField& f : kFinancingFigures)
        values << financingLines.field(f);
    rows.fields = {QStringLiteral("YWType"), QStringLiteral("DataType"), QStringLiteral("Data")};
    // Each row is (section, DataType, value); value(i) would yield a null QVariant if fewer than
    // 18 values were ever built.
    for (int i = 0; i < 18; ++i)
        rows.rows.append(QVariantList{sectionOf(i), i, values.value(i)});
    return true;
}

QVector<GridColumn> fundDailyReportColumns() {
    using namespace columns;
    GridColumn data = money("Data", "业务数据");
    data.width = 140;
    GridColumn label = text("DataType", "数据说明", 220);
    // The DataType column is shown through its codes, the eighteen labels in DataType order, so
    // each stored number displays as its label.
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
