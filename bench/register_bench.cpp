// The loan register on a large program folder (KELVANE_BENCH_HOME, made with
// `kelvane-cli demo --loans 100000`), measured side by side with the database
// engine alone: the register's statement written with one correlated subquery
// per column, one plain pass over all loans and lines, and the grid showing,
// sorting and filtering the rows.
#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include "statement_drain.h"

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "grid/list_grid.h"
#include "loans/loan_register_query.h"

using namespace kelvane;
using kelvane::bench::drain;

namespace {

// The loan register's own statement: six subqueries per loan on TBuy for client fields, sums over
// all of the loan's TDKYDDetail lines, and three more that each take the earliest open line (GHStu
// 0 or 2) ordered by YDDate, then ID.
const char* kReference =
    "select TDKMain.*,(Select Name from TBuy where ID=TDKMain.ClientID) as ClientName,"
    "(Select ZDGZStu from TBuy where ID=TDKMain.ClientID) as ZDGZStu,"
    "(Select LinkName from TBuy where ID=TDKMain.ClientID) as LinkName,"
    "(Select Address from TBuy where ID=TDKMain.ClientID) as Address,"
    "(Select Tel from TBuy where ID=TDKMain.ClientID) as Tel,"
    "(Select Mobile from TBuy where ID=TDKMain.ClientID) as Mobil,"
    "(Select Sum(GHTotal) from TDKYDDetail where MainID=TDKMain.ID) as GHTotal,"
    "(Select Sum(PayBJ-GHBJ) from TDKYDDetail where MainID=TDKMain.ID) as DHBJ,"
    "(Select Sum(PayLX-GHLX) from TDKYDDetail where MainID=TDKMain.ID) as DHLX,"
    "(Select Sum(YCGHLX+OutTimeCust) from TDKYDDetail where MainID=TDKMain.ID and GHStu<>1) as "
    "YCGHLXTotal, YingHTotal-Total as ML,"
    "(Select Sum(PayLX+YCGHLX) from TDKYDDetail where GHStu=1 and MainID=TDKMain.ID) as MLFin,"
    "(Select YDDate from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or GHStu=2) order by "
    "YDDate,ID Asc limit 1) as YDDate,"
    "(Select (PayTotal-GHTotal) from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or GHStu=2) "
    "order by YDDate,ID Asc limit 1) as PayTotal,"
    "(Select YCGHLX+OutTimeCust from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or GHStu=2) "
    "order by YDDate,ID Asc limit 1) as YCGHLX,YingHTotal-YiHTotal as DHTotal from TDKMain where "
    "1=1 and FinStu=0 and SZStu=0 and WasteStu=0 Order by BillID desc";

// Engine-only time for the reference statement; DoNotOptimize keeps drain's result from being
// discarded.
void ReferenceStatement(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(drain(kReference));
}

// Reads loans and lines once each with no subqueries, as the floor for reading the same data.
void PlainPassOverLoansAndLines(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(drain("select * from TDKMain"));
        benchmark::DoNotOptimize(drain("select * from TDKYDDetail"));
    }
}

// Runs the register query with its default filter for the current date. The query benchmark and
// all grid benchmarks share it, so they work on the same rows.
GridRows registerRows() {
    GridRows rows;
    const QDate today = QDate::currentDate();
    queryLoanRegister(DM().db(), LoanRegisterFilter::defaults(today), today, 10, rows);
    return rows;
}

// rows keeps only the last iteration's count and is reported as a counter.
void RegisterQuery(benchmark::State& s) {
    qint64 rows = 0;
    for (auto _ : s)
        rows = registerRows().rows.size();
    s.counters["rows"] = double(rows);
}

// Every grid benchmark builds its grid with these same options, number set to 2, so their setups
// match.
ListGrid::Options registerGridOptions() {
    ListGrid::Options o;
    o.number = 2;
    return o;
}

// The rows are queried once before the loop, so each iteration times only setRows on the same
// grid.
void GridShowRows(benchmark::State& s) {
    const GridRows rows = registerRows();
    ListGrid grid(loanRegisterColumns(), registerGridOptions());
    for (auto _ : s)
        grid.setRows(rows);
}

// The argument selects the column for sortByTitle, here 0 or 6 as registered below. Rows are
// loaded once, untimed, and each iteration sorts the loaded rows.
void GridSortByTitle(benchmark::State& s) {
    ListGrid grid(loanRegisterColumns(), registerGridOptions());
    grid.setRows(registerRows());
    for (auto _ : s)
        grid.sortByTitle(int(s.range(0)));
}

void GridFilterByTitleValue(benchmark::State& s) {
    ListGrid grid(loanRegisterColumns(), registerGridOptions());
    grid.setRows(registerRows());
    // The filter value is the second entry of column 1's distinct texts, taken once before timing.
    const QString value = grid.model()->distinctTexts(1).value(1);
    for (auto _ : s) {
        // Each iteration applies the filter and then clears it with an empty string, so the next
        // iteration starts again from all rows.
        grid.model()->setFilter(1, value);
        grid.model()->setFilter(1, QString());
    }
}

}  // namespace

BENCHMARK(ReferenceStatement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainPassOverLoansAndLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RegisterQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridShowRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridSortByTitle)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(GridFilterByTitleValue)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication is created, so the grid widgets can be
    // built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder comes from KELVANE_BENCH_HOME, or a default path when unset. It is set as the
    // process's program folder before the data module opens it, and failure ends the program.
    const QString home = asFolderPath(qEnvironmentVariable("KELVANE_BENCH_HOME", "/tmp/demo100k"));
    state().programFolder = home;
    StoreFailure failure;
    if (!DM().DataModuleCreate(home, &failure)) {
        fprintf(stderr, "cannot open %s\n", qPrintable(failureText(failure)));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
