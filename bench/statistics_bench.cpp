// The statistics reports on a large program folder (KELVANE_BENCH_HOME, made
// with `kelvane-cli demo --loans 100000 --today 2026-12-13`), each measured
// beside two yardsticks over the tables it reads: one plain aggregate pass
// (every table read once, a few amounts summed, no join, no condition, no
// grouping), and every row of those tables read whole. The reports only read,
// so they run on the folder itself.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "statement_drain.h"

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "workbench/statistics/commission_table.h"
#include "workbench/statistics/daily_reports.h"
#include "workbench/statistics/fund_daily_report.h"
#include "workbench/statistics/profit_analysis.h"

using namespace kelvane;
using kelvane::bench::drain;

namespace {

// The daily reports are asked for on kDay; the profit analysis and the commission table cover
// kPeriodStart to kPeriodEnd inclusive.
const QDate kDay(2026, 12, 13);
const QDate kPeriodStart(2026, 11, 1);
const QDate kPeriodEnd(2026, 11, 30);

// Sums of every amount column of the lines and contracts, and the parties' count.
const char* const kPlainLoanPass =
    "select (select count(*) from TBuy), (select sum(Total) from TDKMain),"
    " (select sum(PayBJ)+sum(GHBJ)+sum(PayLX)+sum(GHLX) from TDKYDDetail)";
// A provider count and the financing sums, over the same three tables that FinancingDailyReadWhole
// drains.
const char* const kPlainFinancingPass =
    "select (select count(*) from TProvider), (select sum(Total) from TRZMain),"
    " (select sum(PayBJ)+sum(PayLX) from TRZDetail)";
// The loan pass and the financing pass together, over the five tables that FundDailyReadWhole
// drains.
const char* const kPlainFundPass =
    "select (select count(*) from TProvider), (select sum(Total) from TRZMain),"
    " (select sum(PayBJ)+sum(PayLX) from TRZDetail), (select sum(Total) from TDKMain),"
    " (select sum(PayBJ)+sum(GHBJ)+sum(PayLX)+sum(GHLX) from TDKYDDetail)";
// Only the interest columns of the loan lines and financing lines are summed.
const char* const kPlainProfitPass =
    "select (select sum(GHLX+OutTimeCust+YCGHLX) from TDKYDDetail),"
    " (select sum(GHLX) from TRZDetail)";
// Sums the outstanding part of each financing contract, Total less YiHTotal, beside the provider
// count.
const char* const kPlainCommissionPass =
    "select (select count(*) from TProvider), (select sum(Total-YiHTotal) from TRZMain)";

// The second yardstick: every row of the tables read whole, every value taken,
// as a caller would that summed them itself.
void readWhole(benchmark::State& st, std::initializer_list<const char*> tables) {
    // Each iteration drains every listed statement in turn, so the time reported is for all the
    // tables together; DoNotOptimize keeps the value counts from being thrown away.
    for (auto _ : st)
        for (const char* table : tables)
            benchmark::DoNotOptimize(drain(table));
}

// Shared by the reports and the plain passes. The query fills the same GridRows on every
// iteration, and after the loop the rows counter reports the size it last had.
template <typename Query>
void run(benchmark::State& st, Query query) {
    GridRows rows;
    for (auto _ : st) {
        if (!query(rows)) {
            // A failed query ends the benchmark with an error, so a failure is never timed as if
            // it were a fast, empty result; the rows counter is then not set.
            st.SkipWithError("the query failed");
            return;
        }
        benchmark::DoNotOptimize(rows.rows.size());
    }
    st.counters["rows"] = double(rows.rows.size());
}

// The aggregate pass runs through queryGridRows with no bound values, so it ends in a GridRows
// like the reports do and shares run's timing loop.
void plain(benchmark::State& st, const char* sql) {
    run(st,
        [sql](GridRows& rows) { return queryGridRows(DM().db(), QLatin1String(sql), {}, rows); });
}

void LoanDailyPlainPass(benchmark::State& st) {
    plain(st, kPlainLoanPass);
}
void LoanDailyReport(benchmark::State& st) {
    run(st, [](GridRows& rows) { return queryLoanDailyReport(DM().db(), {kDay, {}}, rows); });
}
void FinancingDailyPlainPass(benchmark::State& st) {
    plain(st, kPlainFinancingPass);
}
void FinancingDailyReport(benchmark::State& st) {
    run(st, [](GridRows& rows) { return queryFinancingDailyReport(DM().db(), {kDay, {}}, rows); });
}
void FundDailyPlainPass(benchmark::State& st) {
    plain(st, kPlainFundPass);
}
void FundDailyReport(benchmark::State& st) {
    run(st, [](GridRows& rows) { return queryFundDailyReport(DM().db(), kDay, rows); });
}
void ProfitPlainPass(benchmark::State& st) {
    plain(st, kPlainProfitPass);
}
void ProfitAnalysis(benchmark::State& st) {
    run(st, [](GridRows& rows) {
        return queryProfitAnalysis(DM().db(), kPeriodStart, kPeriodEnd, rows);
    });
}
void CommissionPlainPass(benchmark::State& st) {
    plain(st, kPlainCommissionPass);
}
void CommissionTable(benchmark::State& st) {
    run(st, [](GridRows& rows) {
        // The input is built afresh on each iteration; only the period is set, and every other
        // member keeps CommissionInput's defaults.
        CommissionInput input;
        input.start = kPeriodStart;
        input.end = kPeriodEnd;
        return queryCommissionTable(DM().db(), input, rows);
    });
}

// The same three tables that kPlainLoanPass sums, here read row by row in full.
void LoanDailyReadWhole(benchmark::State& st) {
    readWhole(st, {"select * from TBuy", "select * from TDKMain", "select * from TDKYDDetail"});
}
void FinancingDailyReadWhole(benchmark::State& st) {
    readWhole(st, {"select * from TProvider", "select * from TRZMain", "select * from TRZDetail"});
}
void FundDailyReadWhole(benchmark::State& st) {
    readWhole(st, {"select * from TProvider", "select * from TRZMain", "select * from TRZDetail",
                   "select * from TDKMain", "select * from TDKYDDetail"});
}
void ProfitReadWhole(benchmark::State& st) {
    readWhole(st, {"select * from TDKYDDetail", "select * from TRZDetail"});
}
void CommissionReadWhole(benchmark::State& st) {
    readWhole(st, {"select * from TProvider", "select * from TRZMain"});
}

}  // namespace

// Google Benchmark runs these in the order they are registered: the read-whole yardsticks first,
// then each plain pass directly before the report it is set beside.
BENCHMARK(LoanDailyReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(FinancingDailyReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(FundDailyReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfitReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(CommissionReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(LoanDailyPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(LoanDailyReport)->Unit(benchmark::kMillisecond);
BENCHMARK(FinancingDailyPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(FinancingDailyReport)->Unit(benchmark::kMillisecond);
BENCHMARK(FundDailyPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(FundDailyReport)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfitPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfitAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(CommissionPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(CommissionTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Gets the same organisation and application names as the workstation, so Qt settings looked
    // up under those names are the same ones.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    // Stored in the process state before the database is opened, so code that reads
    // state().programFolder during the run sees the bench folder.
    state().programFolder =
        asFolderPath(qEnvironmentVariable("KELVANE_BENCH_HOME", "/tmp/demo100k"));
    // Opened once, before any benchmark runs; every benchmark then reads through the same DM()
    // database.
    if (!DM().DataModuleCreate(state().programFolder)) {
        fprintf(stderr, "cannot open the program folder %s\n", qPrintable(state().programFolder));
        return 1;
    }
    // Initialize runs after QCoreApplication has seen the arguments, and benchmark flags such as
    // --benchmark_filter choose which of the fifteen benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
