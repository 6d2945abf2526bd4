// The financing register on a large program folder (KELVANE_BENCH_HOME, made
// with `kelvane-cli demo --loans 40000`: about 8,000 contracts and 100,000
// lines), measured side by side with the database engine alone: the register's
// statement written with one correlated subquery per column, and one plain
// pass over all contracts and lines.
#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include "statement_drain.h"

#include "financing/financing_register_query.h"
#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"

using namespace kelvane;
using kelvane::bench::drain;

namespace {

// The register's default filters: open, not wasted contracts of any kind.
const char* kReference =
    "select TRZMain.*,(Select ClientName from TProvider where ID=TRZMain.ClientID) as ClientName,"
    "(Select LinkName from TProvider where ID=TRZMain.ClientID) as LinkName,"
    "(Select Address from TProvider where ID=TRZMain.ClientID) as Address,"
    "(Select Bank from TProvider where ID=TRZMain.ClientID) as Bank,"
    "(Select BankNo from TProvider where ID=TRZMain.ClientID) as BankNo,"
    "(Select Tele from TProvider where ID=TRZMain.ClientID) as Tel,"
    "(Select ZJCode from TProvider where ID=TRZMain.ClientID) as ZJCode,"
    "(Select MobileCode from TProvider where ID=TRZMain.ClientID) as Mobil,"
    "(Select YDDate from TRZDetail where MainID=TRZMain.ID and GHStu=0 order by YDDate,ID Asc "
    "limit 1) as YDDate,"
    "(Select PayTotal from TRZDetail where MainID=TRZMain.ID and GHStu=0 order by YDDate,ID Asc "
    "limit 1) as PayTotal from TRZMain where 1=1  and FinStu=0 and WasteStu=0 Order by BillID "
    "desc";

// Times the register's own statement with ten correlated subqueries per contract: eight on
// TProvider for client fields, and two on TRZDetail that each pick the earliest line with GHStu=0
// by YDDate, then ID. DoNotOptimize keeps drain's result from being discarded.
void ReferenceStatement(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(drain(kReference));
}

// Reads both tables once with no subqueries, as the floor for reading the same data. The gap to
// ReferenceStatement shows what the per-row subqueries cost.
void PlainPassOverContractsAndLines(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(drain("select * from TRZMain"));
        benchmark::DoNotOptimize(drain("select * from TRZDetail"));
    }
    // The line count is queried after the timed loop, so it is not part of the measurement. It
    // reports how many TRZDetail rows each pass read.
    s.counters["lines"] =
        double(DM().GetDataBySQL(QStringLiteral("select count(*) from TRZDetail")).toLongLong());
}

// Runs the program's register query with its default filter for the current date. rows keeps only
// the last iteration's count, reported as a counter.
void RegisterQuery(benchmark::State& s) {
    qint64 rows = 0;
    const QDate today = QDate::currentDate();
    for (auto _ : s) {
        GridRows out;
        queryFinancingRegister(DM().db(), FinancingRegisterFilter::defaults(today), today, 10, out);
        rows = out.rows.size();
    }
    s.counters["rows"] = double(rows);
}

}  // namespace

// All three get the same five fixed iterations in milliseconds, so their times compare directly.
BENCHMARK(ReferenceStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PlainPassOverContractsAndLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RegisterQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder comes from KELVANE_BENCH_HOME, or a default path when the variable is unset. The
    // process state's program folder is set before the data module opens that same folder.
    const QString home = asFolderPath(qEnvironmentVariable("KELVANE_BENCH_HOME", "/tmp/demo40k"));
    state().programFolder = home;
    StoreFailure failure;
    // If the folder cannot be opened, the program ends before any benchmark runs, because every
    // benchmark uses DM() as it stands.
    if (!DM().DataModuleCreate(home, &failure)) {
        fprintf(stderr, "cannot open %s\n", qPrintable(failureText(failure)));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
