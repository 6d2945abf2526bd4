/*
 * Checks the statistics queries against figures worked out by hand from the fixture business. It
 * also tests the commission rule functions on their own, the loan daily report against sums
 * recomputed from a generated business, and the statistics command line. expectRows compares one
 * row per party, in order, over the ten value fields, and tells an empty value from 0.
 */
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

#include "frame/data_module.h"
#include "frame/database.h"
#include "loans/demo_business.h"
#include "statistics_business.h"
#include "workbench/statistics/commission_table.h"
#include "workbench/statistics/daily_reports.h"
#include "workbench/statistics/fund_daily_report.h"
#include "workbench/statistics/profit_analysis.h"

namespace kelvane::test {
namespace {

using Value = std::optional<double>;
// Expected values use E where the report must leave a cell empty, which is not the same as 0.
constexpr Value E = std::nullopt;  // an empty value
constexpr const char* kValueFields[] = {"BJTotal", "DQBJ", "DQGHBJ", "DQDGHBJ", "BJLift",
                                        "LXTotal", "DQLX", "DQGHLX", "DQDGHLX", "LXLift"};

struct PartyRow {
    const char* name;
    std::array<Value, 10> values;
};

void expectRows(const GridRows& rows, const char* nameField,
                const std::vector<PartyRow>& expected) {
    // The row count is asserted first, so the loop never reads past the expected list. A mismatch
    // between empty and non-empty ends the comparison, because an ASSERT in a void function
    // returns from it.
    ASSERT_EQ(rows.rows.size(), qsizetype(expected.size()));
    const int name = int(rows.fields.indexOf(QLatin1String(nameField)));
    for (int r = 0; r < int(expected.size()); ++r) {
        EXPECT_EQ(rows.rows[r][name].toString(), QString::fromUtf8(expected[r].name)) << r;
        for (int c = 0; c < 10; ++c) {
            const Value got = numberAt(rows, r, kValueFields[c]);
            const Value want = expected[r].values[c];
            ASSERT_EQ(got.has_value(), want.has_value())
                << expected[r].name << " " << kValueFields[c];
            if (want) {
                EXPECT_DOUBLE_EQ(*got, *want) << expected[r].name << " " << kValueFields[c];
            }
        }
    }
}

const QDate kReference(2026, 3, 10);

using StatisticsReports = StatisticsBusiness;

// The line due on the reference day is due, the one of the next day is not; the
// partly repaid line counts its paid part as repaid and the rest as overdue;
// pre-registered and voided loans are left out; 丙 has no loans and shows empty.
TEST_F(StatisticsReports, LoanDailyReportSplitsLinesByTheReferenceDay) {
    GridRows rows;
    ASSERT_TRUE(queryLoanDailyReport(DM().db(), {kReference, {}}, rows));
    // Worked for 甲 on 03-10: principal 1000 comes from L1 only; 600 is due from the 02-10 and
    // 03-10 lines; 400 is repaid (300 + 100); 200 is overdue (300 − 100); 400 is not yet due from
    // the 03-11 line. Interest is 30 + 20 + 10 = 60, of which 50 is due and paid.
    expectRows(rows, "Name",
               {{"甲", {1000, 600, 400, 200, 400, 60, 50, 50, 0, 10}},
                {"乙", {200, E, E, E, 200, 8, E, E, E, 8}},
                {"丙", {E, E, E, E, E, E, E, E, E, E}}});

    // A day later the open line is due as well.
    ASSERT_TRUE(queryLoanDailyReport(DM().db(), {kReference.addDays(1), {}}, rows));
    // On 03-11 the 400 line is due and unpaid, so overdue principal becomes 200 + 400 = 600,
    // overdue interest becomes 10, and nothing is left to come.
    expectRows(rows, "Name",
               {{"甲", {1000, 1000, 400, 600, E, 60, 50, 50, 10, E}},
                {"乙", {200, E, E, E, 200, 8, E, E, E, 8}},
                {"丙", {E, E, E, E, E, E, E, E, E, E}}});
}

TEST_F(StatisticsReports, DailyReportsFilterByNameOrCodeWithTypedTextTakenLiterally) {
    struct Case {
        bool loans;
        const char* typed;
        std::vector<const char*> names;
    };
    // JI matches by code and the others match by name. % and _ are LIKE wildcards, yet they match
    // nothing, so the typed text is taken as it stands. The third lender shows although it has no
    // financings.
    const Case cases[] = {
        {true, "JI", {"甲"}},  {true, "乙", {"乙"}},  {true, "%", {}},
        {false, "ZH", {"张"}}, {false, "王", {"王"}}, {false, "_", {}},
    };
    for (const Case& c : cases) {
        GridRows rows;
        const DailyReportInput input{kReference, QString::fromUtf8(c.typed)};
        ASSERT_TRUE(c.loans ? queryLoanDailyReport(DM().db(), input, rows)
                            : queryFinancingDailyReport(DM().db(), input, rows));
        QStringList names;
        for (const QVariantList& row : rows.rows)
            names << row[rows.fields.indexOf(c.loans ? "Name" : "ClientName")].toString();
        QStringList expected;
        for (const char* n : c.names)
            expected << QString::fromUtf8(n);
        EXPECT_EQ(names, expected) << c.typed;
    }
}

// Financing lines are paid whole: the agreed amounts count as paid or unpaid.
TEST_F(StatisticsReports, FinancingDailyReportCountsWholeLines) {
    GridRows rows;
    ASSERT_TRUE(queryFinancingDailyReport(DM().db(), {kReference, {}}, rows));
    // F1's lines due by 03-10 carry no principal, so all 10000 is still to come; its interest is 3
    // × 150 = 450, of which 300 is due, 150 paid and 150 overdue. The second lender shows F4
    // alone, wholly overdue, because F2 is voided and F3 is pre-registered.
    expectRows(rows, "ClientName",
               {{"张", {10000, 0, 0, 0, 10000, 450, 300, 150, 150, 150}},
                {"李", {3000, 3000, E, 3000, E, 90, 90, E, 90, E}},
                {"王", {E, E, E, E, E, E, E, E, E, E}}});
}

TEST_F(StatisticsReports, FundDailyReportHasEighteenRowsOfTheWholeBusiness) {
    GridRows rows;
    ASSERT_TRUE(queryFundDailyReport(DM().db(), kReference, rows));
    // Waste marks are not looked at; the interest received counts effective
    // loans only, like the interest due it is part of.
    const double expected[18] = {10000, 8000, 1900, 1300,  1100, 200,   600, 138, 120,
                                 120,   0,    18,   18000, 5000, 13000, 640, 250, 390};
    ASSERT_EQ(rows.rows.size(), 18);
    for (int i = 0; i < 18; ++i) {
        // Column 0 groups the rows: 0 for the first two, 1 for the next ten and 2 for the last
        // six. Column 1 is the row's index and column 2 its amount.
        EXPECT_EQ(rows.rows[i][0].toInt(), i < 2 ? 0 : i < 12 ? 1 : 2) << i;
        EXPECT_EQ(rows.rows[i][1].toInt(), i);
        EXPECT_DOUBLE_EQ(rows.rows[i][2].toDouble(), expected[i]) << i;
    }
    EXPECT_EQ(fundDailyReportLabel(0), QStringLiteral("自有资金"));
    EXPECT_EQ(fundDailyReportLabel(4), QStringLiteral("  （1）到期已收回本金\t"));
}

TEST_F(StatisticsReports, FundDailyReportOfAnEmptyBusinessIsEmpty) {
    for (const char* table : {"TDKYDDetail", "TDKMain", "TRZDetail", "TRZMain"})
        exec(QStringLiteral("delete from %1").arg(QLatin1String(table)), {});
    GridRows rows;
    ASSERT_TRUE(queryFundDailyReport(DM().db(), kReference, rows));
    ASSERT_EQ(rows.rows.size(), 18);
    for (const QVariantList& row : rows.rows)
        EXPECT_TRUE(row[2].isNull());
}

// Only fully repaid lines count, by their repayment day, the last day of the
// period up to its end.
TEST_F(StatisticsReports, ProfitAnalysisOfAPeriod) {
    struct Case {
        QDate start, end;
        Value received, paid;
        double profit;
    };
    // Profit is received minus paid, with an empty side counting as 0: 37 − 250 = −213. The 37 is
    // L1's 02-10 line: 30 interest, 5 fees and 2 extension. The 250 is 150 paid on 02-15 at 18:30
    // plus 100 paid on 02-01. In January, 120 = 50 + 70 from the lines of L2 and L3.
    const Case cases[] = {
        {QDate(2026, 2, 1), QDate(2026, 2, 15), 37, 250, -213},
        {QDate(2026, 2, 2), QDate(2026, 2, 14), 37, E, 37},
        {QDate(2026, 2, 11), QDate(2026, 2, 14), E, E, 0},  // the partly repaid line only
        {QDate(2026, 1, 1), QDate(2026, 1, 31), 120, E, 120},
    };
    for (const Case& c : cases) {
        GridRows rows;
        ASSERT_TRUE(queryProfitAnalysis(DM().db(), c.start, c.end, rows));
        ASSERT_EQ(rows.rows.size(), 1);
        EXPECT_EQ(numberAt(rows, 0, "LXGH"), c.received) << c.start.toString().toStdString();
        EXPECT_EQ(numberAt(rows, 0, "LXZF"), c.paid) << c.start.toString().toStdString();
        EXPECT_DOUBLE_EQ(*numberAt(rows, 0, "LR"), c.profit);
    }
}

TEST_F(StatisticsReports, CommissionTableOfFinancingsRunningInThePeriod) {
    CommissionInput input;
    input.start = QDate(2026, 3, 1);
    input.end = QDate(2026, 3, 31);
    struct Row {
        const char* bill;
        int months, days;
        double ofInterest, ofPrincipal;
    };
    // By maturity: F4 (ID 4) first. F4: 2000 outstanding at 0.1 a day over 4 days,
    // 1 %; F1: 10000 at 0.05 a day over 30 days, 2 %.
    const Row expected[] = {{"R4", 3, 4, 0.08, 20}, {"R1", 5, 30, 3, 200}};
    for (int method : {CommissionInput::OfInterest, CommissionInput::OfPrincipal}) {
        input.method = method;
        GridRows rows;
        ASSERT_TRUE(queryCommissionTable(DM().db(), input, rows));
        ASSERT_EQ(rows.rows.size(), 2);
        for (int r = 0; r < 2; ++r) {
            const auto field = [&](const char* f) {
                return rows.rows[r][rows.fields.indexOf(QLatin1String(f))];
            };
            EXPECT_EQ(field("SortIdx").toInt(), r + 1);
            EXPECT_EQ(field("BillID").toString(), QLatin1String(expected[r].bill));
            EXPECT_EQ(field("XQMonth").toInt(), expected[r].months);
            EXPECT_EQ(field("JXDays").toInt(), expected[r].days);
            EXPECT_NEAR(field("TCTotal").toDouble(),
                        method == CommissionInput::OfInterest ? expected[r].ofInterest
                                                              : expected[r].ofPrincipal,
                        1e-9);
        }
    }

    const std::pair<const char*, const char*> filters[] = {{"赵", ""}, {"", "项目B"}};
    for (const auto& [handler, project] : filters) {
        input.handler = QString::fromUtf8(handler);
        input.project = QString::fromUtf8(project);
        GridRows rows;
        ASSERT_TRUE(queryCommissionTable(DM().db(), input, rows));
        ASSERT_EQ(rows.rows.size(), 1);
        EXPECT_EQ(rows.rows[0][rows.fields.indexOf("BillID")].toString(),
                  QLatin1String(*handler ? "R1" : "R4"));
    }
}

TEST(CommissionRules, TermMonthsRoundHalvesToEven) {
    // The months match days / 30 with halves rounded to even: 15 gives 0.5 → 0, 45 gives 1.5 → 2,
    // 75 gives 2.5 → 2, and 16 gives 0.53 → 1.
    const std::pair<int, int> cases[] = {{0, 0},  {14, 0}, {15, 0}, {16, 1},
                                         {45, 2}, {75, 2}, {152, 5}};
    const QDate start(2024, 1, 15);
    for (const auto& [days, months] : cases)
        EXPECT_EQ(termMonths(start, start.addDays(days)), months) << days;
    // The overlap counts the days from the later start to the earlier end: 1 to 31 March gives 30.
    EXPECT_EQ(
        overlapDays(QDate(2024, 1, 15), QDate(2024, 6, 15), QDate(2024, 3, 1), QDate(2024, 3, 31)),
        30);
}

TEST(CommissionRules, DailyRateByRateUnit) {
    const struct {
        int unit;
        int customDays;
        double daily;
    } cases[] = {{0, 0, 3},   {1, 0, 0.1}, {2, 0, 3.0 / 91}, {3, 0, 3.0 / 365},
                 {4, 0, 0.3}, {5, 0, 0.2}, {6, 6, 0.5},      {6, 0, 0}};
    // With a rate of 3, the expected values divide by 1, 30, 91, 365, 10 and 15 for units 0 to 5.
    // Unit 6 divides by the custom day count, and a count of 0 gives 0 instead of a division by
    // zero.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(dailyRate(c.unit, 3, c.customDays), c.daily) << c.unit;
}

// The loan daily report over all borrowers equals the plain sums over the
// lines of effective, non-wasted loans, on a generated business.
TEST(LoanDailyReportProperty, TotalsEqualSumsOverEffectiveLoansLines) {
    // Builds a seeded demo business of 400 loans and reads the raw loans and lines. It rebuilds
    // each report column as a plain sum and compares it with the report's totals over all
    // borrowers, on a day before, on and after the business's today.
    TempHome home;
    DemoOptions options;
    options.loans = 400;
    options.seed = 17;
    options.today = QDate(2026, 6, 30);
    QString error;
    ASSERT_TRUE(fillDemoBusiness(options, nullptr, &error)) << error.toStdString();

    GridRows loans, lines;
    ASSERT_TRUE(queryGridRows(
        DM().db(), QStringLiteral("select ID, Total, CheckStu, WasteStu from TDKMain"), {}, loans));
    ASSERT_TRUE(queryGridRows(
        DM().db(),
        QStringLiteral("select MainID, YDDate, GHStu, PayBJ, GHBJ, PayLX, GHLX from TDKYDDetail"),
        {}, lines));
    std::map<qint64, bool> counted;
    double principal = 0;
    for (const QVariantList& l : loans.rows) {
        // A loan is effective when it is checked (CheckStu 1) and not wasted (WasteStu 0); only
        // those loans' principal and lines are summed.
        const bool effective = l[2].toInt() == 1 && l[3].toInt() == 0;
        counted[l[0].toLongLong()] = effective;
        if (effective)
            principal += l[1].toDouble();
    }
    for (const QDate& reference : {QDate(2026, 1, 31), options.today, QDate(2027, 3, 1)}) {
        const QString day = reference.toString(QStringLiteral("yyyy-MM-dd"));
        std::array<double, 10> sums{principal};
        for (const QVariantList& l : lines.rows) {
            if (!counted[l[0].toLongLong()])
                continue;
            // Comparing the first ten characters of the due date, as text, with yyyy-MM-dd text
            // orders the dates correctly, and a due date carrying a time still counts on its day.
            const bool due = l[1].toString().left(10) <= day;
            const int state = l[2].toInt();
            const double payBJ = l[3].toDouble(), ghBJ = l[4].toDouble();
            const double payLX = l[5].toDouble(), ghLX = l[6].toDouble();
            if (due)
                sums[1] += payBJ;
            // State 0 is open, 1 is fully repaid, and any other value is partly repaid. Every
            // state but 0 adds its repaid amounts; every state but 1 adds the rest as overdue when
            // the line is due, and as still to come otherwise.
            if (state != 0) {
                sums[2] += ghBJ;
                sums[7] += ghLX;
            }
            if (state != 1) {
                (due ? sums[3] : sums[4]) += payBJ - ghBJ;
                (due ? sums[8] : sums[9]) += payLX - ghLX;
            }
            // A line's interest always counts in the total, but counts as due only when the line
            // is due and has some repayment.
            sums[5] += payLX;
            if (due && state != 0)
                sums[6] += payLX;
        }
        GridRows report;
        ASSERT_TRUE(queryLoanDailyReport(DM().db(), {reference, {}}, report));
        for (int c = 0; c < 10; ++c) {
            double total = 0;
            for (int r = 0; r < report.rows.size(); ++r)
                total += numberAt(report, r, kValueFields[c]).value_or(0);
            EXPECT_NEAR(total, sums[c], 1e-6 * std::max(1.0, std::abs(sums[c])))
                << kValueFields[c] << " on " << day.toStdString();
        }
        EXPECT_GT(sums[3], 0);  // the generated business has overdue principal
    }
}

}  // namespace
}  // namespace kelvane::test

namespace kelvane::test {
namespace {

using StatisticsCommand = StatisticsBusiness;

// runCli returns the exit code and fills the output and error text. The CSV output is a header of
// the grid's fields, then one line per borrower, with empty values left blank between commas.
TEST_F(StatisticsCommand, PrintsAReportsRowsWithTheGridsFields) {
    const QString home = home_.path();
    QString out, err;
    ASSERT_EQ(
        runCli({"statistics", "--home", home, "--report", "loan-daily", "--date", "2026-03-10"},
               &out, &err),
        0)
        << err.toStdString();
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              "Name,BJTotal,DQBJ,DQGHBJ,DQDGHBJ,BJLift,LXTotal,DQLX,DQGHLX,DQDGHLX,LXLift");
    EXPECT_EQ(lines[1], QStringLiteral("甲,1000,600,400,200,400,60,50,50,0,10"));
    EXPECT_EQ(lines[3], QStringLiteral("丙,,,,,,,,,,"));

    ASSERT_EQ(
        runCli({"statistics", "--home", home, "--report", "commission", "--from", "2026-03-01",
                "--to", "2026-03-31", "--method", "principal", "--format", "json"},
               &out, &err),
        0)
        << err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2) << out.toStdString();
    EXPECT_EQ(rows[0][QStringLiteral("YWJB")].toString(), QStringLiteral("钱"));
    EXPECT_EQ(rows[0][QStringLiteral("XQMonth")].toDouble(), 3);
    EXPECT_EQ(rows[1][QStringLiteral("TCTotal")].toDouble(), 200);
}

TEST_F(StatisticsCommand, RefusesArgumentsThatDoNotFitTheReport) {
    const QString home = home_.path();
    // Each case breaks one rule of the command: an unknown report, a missing date, a date for a
    // period report, a period for a daily report, a method for a report without one, an impossible
    // date and an unknown format. Each exits with 2 and a message.
    const QStringList cases[] = {
        {"statistics", "--home", home, "--report", "loans", "--date", "2026-03-10"},
        {"statistics", "--home", home, "--report", "loan-daily"},
        {"statistics", "--home", home, "--report", "profit", "--date", "2026-03-10"},
        {"statistics", "--home", home, "--report", "fund-daily", "--from", "2026-03-01", "--to",
         "2026-03-31"},
        {"statistics", "--home", home, "--report", "loan-daily", "--date", "2026-03-10", "--method",
         "principal"},
        {"statistics", "--home", home, "--report", "profit", "--from", "2026-03-01", "--to",
         "2026-02-30"},
        {"statistics", "--home", home, "--report", "fund-daily", "--date", "2026-03-10", "--format",
         "xml"},
    };
    for (const QStringList& arguments : cases) {
        QString err;
        EXPECT_EQ(runCli(arguments, nullptr, &err), 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
    QString err;
    // A period that ends before it starts exits with 1, not 2, which sets it apart from malformed
    // arguments.
    EXPECT_EQ(runCli({"statistics", "--home", home, "--report", "profit", "--from", "2026-03-31",
                      "--to", "2026-03-01"},
                     nullptr, &err),
              1);
}

}  // namespace
}  // namespace kelvane::test
