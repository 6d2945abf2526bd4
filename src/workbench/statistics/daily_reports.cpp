/*
 * Builds a per-party daily report for loans or financings from one shared routine. A table set
 * names the SQL tables, and a rule set picks the amount for each line field. queryDailyReport
 * reads the parties, then their effective contracts, then sums the schedule lines into each
 * party's LineTotals through the contract-to-party slots. It then orders the parties by principal.
 * The public functions choose the tables and rules, and they also give the grid columns and chart
 * measures that match the result fields.
 */
#include "workbench/statistics/daily_reports.h"

#include <algorithm>
#include <array>

#include "frame/database.h"
#include "frame/like_pattern.h"
#include "frame/row_pass.h"
#include "workbench/statistics/line_sums.h"
#include "workbench/statistics/row_slots.h"

namespace kelvane {

namespace {

constexpr int kLineFieldCount = 9;
// The field names are emitted in this order, and the nine rules of each set fill them by the same
// index.
constexpr const char* kLineFields[kLineFieldCount] = {
    "DQBJ", "DQGHBJ", "DQDGHBJ", "BJLift", "LXTotal", "DQLX", "DQGHLX", "DQDGHLX", "LXLift"};
using FieldRules = std::array<SummedField, kLineFieldCount>;

// Rule i produces field i of kLineFields, so reordering either array moves values under the wrong
// column.
constexpr FieldRules kLoanRules{{
    {When::Due, State::Any, Amount::AgreedPrincipal},
    {When::Always, State::Touched, Amount::PaidPrincipal},
    {When::Due, State::Open, Amount::OpenPrincipal},
    {When::NotDue, State::Open, Amount::OpenPrincipal},
    {When::Always, State::Any, Amount::AgreedInterest},
    {When::Due, State::Touched, Amount::AgreedInterest},
    {When::Always, State::Touched, Amount::PaidInterest},
    {When::Due, State::Open, Amount::OpenInterest},
    {When::NotDue, State::Open, Amount::OpenInterest},
}};

// Financing lines are paid whole: the agreed amounts stand for paid or unpaid.
constexpr FieldRules kFinancingRules{{
    {When::Due, State::Any, Amount::AgreedPrincipal},
    {When::Always, State::Touched, Amount::AgreedPrincipal},
    {When::Due, State::Open, Amount::AgreedPrincipal},
    {When::NotDue, State::Open, Amount::AgreedPrincipal},
    {When::Always, State::Any, Amount::AgreedInterest},
    {When::Due, State::Any, Amount::AgreedInterest},
    {When::Always, State::Touched, Amount::AgreedInterest},
    {When::Due, State::Open, Amount::AgreedInterest},
    {When::NotDue, State::Open, Amount::AgreedInterest},
}};

// These names are put straight into the SQL text, so they must be fixed table and column names.
struct ReportTables {
    const char* party;      // TBuy / TProvider
    const char* nameField;  // Name / ClientName
    const char* codeField;  // Code / ClientCode
    const char* contracts;  // TDKMain / TRZMain
    const char* lines;      // TDKYDDetail / TRZDetail
};

constexpr ReportTables kLoanTables{"TBuy", "Name", "Code", "TDKMain", "TDKYDDetail"};
constexpr ReportTables kFinancingTables{"TProvider", "ClientName", "ClientCode", "TRZMain",
                                        "TRZDetail"};

// principal starts empty and stays empty for a party without contracts, which the sort uses to put
// such parties last.
struct PartyTotals {
    QVariant id;
    QVariant name;
    Sum principal;  // BJTotal: the contracts' amounts
    LineTotals lines;
};

// The parties in name order (the filter applied), and where each one's row is.
bool readParties(Database& db, const DailyReportInput& input, const ReportTables& t,
                 std::vector<PartyTotals>& parties, RowSlots& slotOfParty) {
    const QString name = QLatin1String(t.nameField);
    // "where 1=1" lets the optional filter append its condition with " and".
    QString sql =
        QStringLiteral("select ID, %1 from %2 P where 1=1").arg(name, QLatin1String(t.party));
    SqlParams params;
    if (!input.party.isEmpty()) {
        // The numbered parameter ?1 appears twice, so one bound pattern matches either the name or
        // the code.
        sql += QStringLiteral(" and (P.%1 like ?1 escape '\\' or P.%2 like ?1 escape '\\')")
                   .arg(name, QLatin1String(t.codeField));
        params << likeContaining(input.party);
    }
    sql += QStringLiteral(" order by P.%1").arg(name);
    Statement st(db, sql, params);
    while (st.next()) {
        // The slot is the party's index in parties, taken before the push.
        slotOfParty.insert(st.integer(0), int(parties.size()));
        parties.push_back({st.value(0), st.value(1), {}, {}});
    }
    // The loop stops at the end or on an error, and ok() tells which.
    return st.ok();
}

// The effective, non-wasted contracts of the listed parties, with their
// amounts added to the party's principal; gives each contract its party's row.
bool readContracts(Database& db, const ReportTables& t, const RowSlots& slotOfParty,
                   std::vector<PartyTotals>& parties, RowSlots& slotOfContract) {
    // kEachRow passes ID, ClientID and Total of each contract row to the callback.
    return passRows(db,
                    QStringLiteral("select %1(ID, ClientID, Total) from %2"
                                   " where CheckStu=1 and WasteStu=0")
                        .arg(QLatin1String(kEachRow), QLatin1String(t.contracts)),
                    {}, [&](const PassedRow& contract) {
                        const int party = slotOfParty.slotOf(contract.integer(1));
                        // Contracts of parties left out by the filter are skipped and get no slot,
                        // so their lines are not counted.
                        if (party < 0)
                            return;
                        slotOfContract.insert(contract.integer(0), party);
                        parties[std::size_t(party)].principal.add(contract.real(2));
                    });
}

// The whole report in three reads (parties, contracts, lines), the lines summed
// by our own step inside the database: far cheaper than nine conditional
// aggregates per line grouped by contract and then by party.
bool queryDailyReport(Database& db, const DailyReportInput& input, const ReportTables& t,
                      const FieldRules& rules, GridRows& rows) {
    // The rows are cleared first, so any failed read returns false with an empty report.
    rows = GridRows{};
    std::vector<PartyTotals> parties;
    RowSlots slotOfParty;
    RowSlots slotOfContract;
    // The reads run in order and stop at the first failure, because contracts need the party slots
    // and lines need the contract slots.
    if (!readParties(db, input, t, parties, slotOfParty) ||
        !readContracts(db, t, slotOfParty, parties, slotOfContract) ||
        !sumScheduleLines(db, t.lines, input.reference, [&](qint64 contract) {
            const int slot = slotOfContract.slotOf(contract);
            // Lines of contracts without a slot get nullptr in place of a party's totals.
            return slot < 0 ? nullptr : &parties[std::size_t(slot)].lines;
        }))
        return false;
    // Largest principal first, parties without contracts last; names keep their
    // order within equal totals.
    std::vector<const PartyTotals*> order;
    // The sort works on pointers into parties, which must not grow while they are held.
    order.reserve(parties.size());
    for (const PartyTotals& p : parties)
        order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const PartyTotals* a, const PartyTotals* b) {
        if (a->principal.empty() != b->principal.empty())
            return b->principal.empty();
        return a->principal.value() > b->principal.value();
    });
    // Each row holds ID, name and BJTotal, then the nine line fields in kLineFields order.
    rows.fields << QStringLiteral("ID") << QLatin1String(t.nameField) << QStringLiteral("BJTotal");
    for (const char* field : kLineFields)
        rows.fields << QLatin1String(field);
    rows.rows.reserve(qsizetype(order.size()));
    for (const PartyTotals* p : order) {
        QVariantList row{p->id, p->name, p->principal.result()};
        // Each rule picks its amount from the party's summed lines.
        for (const SummedField& f : rules)
            row << p->lines.field(f);
        rows.rows << row;
    }
    return true;
}

QVector<GridColumn> dailyReportColumns(const char* nameField, const char* nameTitle,
                                       const char* const (&titles)[10]) {
    using namespace columns;
    GridColumn name = text(nameField, nameTitle, 160);
    // The name column's footer counts the rows.
    name.footer = FooterKind::Count;
    name.footerFormat = QStringLiteral("合计0条");
    QVector<GridColumn> out{name};
    // Titles pair with these fields by index: BJTotal first, then the nine line fields.
    const char* fields[] = {"BJTotal", "DQBJ", "DQGHBJ", "DQDGHBJ", "BJLift",
                            "LXTotal", "DQLX", "DQGHLX", "DQDGHLX", "LXLift"};
    for (int i = 0; i < 10; ++i) {
        out << money(fields[i], titles[i], "0.00");
        out.back().width = 110;  // room for the footer sums of a large business
    }
    return out;
}

}  // namespace

bool queryLoanDailyReport(Database& db, const DailyReportInput& input, GridRows& rows) {
    return queryDailyReport(db, input, kLoanTables, kLoanRules, rows);
}

QVector<GridColumn> loanDailyReportColumns() {
    const char* const titles[10] = {
        "本金|本金总额",         "本金|到期本金", "本金|已收回本金", "本金|已到期未收回本金",
        "本金|本金余额",         "利息|利息总额", "利息|到期利息",   "利息|到期收回利息",
        "利息|已到期未收回利息", "利息|利息余额"};
    return dailyReportColumns("Name", "借款单位/个人", titles);
}

bool queryFinancingDailyReport(Database& db, const DailyReportInput& input, GridRows& rows) {
    return queryDailyReport(db, input, kFinancingTables, kFinancingRules, rows);
}

QVector<GridColumn> financingDailyReportColumns() {
    const char* const titles[10] = {
        "本金|本金总额",         "本金|到期本金", "本金|支付本金", "本金|已到期未支付本金",
        "本金|本金余额",         "利息|利息总额", "利息|到期利息", "利息|到期已付利息",
        "利息|已到期未支付利息", "利息|利息余额"};
    return dailyReportColumns("ClientName", "出借单位/个人", titles);
}

// Each entry gives a caption, then "<", then a result field. Every field named here is one that
// queryDailyReport produces.
QStringList dailyReportChartMeasures() {
    return {QStringLiteral("本金总额<BJTotal"),       QStringLiteral("本金余额<BJLift"),
            QStringLiteral("到期未收回本金<DQDGHBJ"), QStringLiteral("利息总额<LXTotal"),
            QStringLiteral("到期未收回利息<DQDGHLX"), QStringLiteral("利息余额<LXLift")};
}

}  // namespace kelvane
