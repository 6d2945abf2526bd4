// The overdue interest run on a large program folder (KELVANE_BENCH_HOME, made
// with `kelvane-cli demo --loans 100000 --today 2026-06-30`), measured side by
// side with the database engine alone: one set-based UPDATE that writes the same
// charges of every rule. Each iteration works on a fresh copy of the folder's
// database, so the folder itself is never changed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "loans/overdue_interest.h"

using namespace kelvane;

namespace {

const QDate kDay(2026, 12, 13);
QString g_source;  // the demo folder

// The charges of all three rules in one statement; the daily rate as the run
// converts it.
const char* kSetBasedCharges =
    "Update TDKYDDetail set "
    "YCGHLX=case when (Select YQLXCalc from TDKMain m where m.ID=MainID) in (1,2) then "
    " (Select case LLType when 0 then LLRateYQ when 1 then LLRateYQ/30.0 when 2 then "
    "  LLRateYQ/90.0 when 3 then LLRateYQ/365.0 when 4 then LLRateYQ/10.0 when 5 then "
    "  LLRateYQ/15.0 when 6 then LLRateYQ/nullif(StepSays,0) end from TDKMain m where m.ID=MainID)"
    " * ((case (Select YQLXCalc from TDKMain m where m.ID=MainID) when 1 then PayTotal-GHTotal "
    "  else PayBJ-GHBJ end) * max(0, julianday(?1)-julianday(YDDate))) / 100 "
    " else YCGHLX end, "
    "OutTimeCust=case when YQDealStu=0 and YDDate<=?1 and (Select YQLXCalc=0 and LLRate<>LLRateYQ "
    " and LLRate<>0 from TDKMain m where m.ID=MainID) then "
    " PayLX*((Select LLRateYQ/LLRate from TDKMain m where m.ID=MainID)-1) else OutTimeCust end, "
    "YQDealStu=case when YQDealStu=0 and YDDate<=?1 and (Select YQLXCalc=0 and LLRate<>LLRateYQ "
    " and LLRate<>0 from TDKMain m where m.ID=MainID) then 1 else YQDealStu end "
    "where (GHStu=0 Or GHStu=2) and YDDate<=?2";

// A fresh copy of the demo folder, opened as the program's data module.
bool openCopy(QTemporaryDir& dir) {
    const QString home = asFolderPath(dir.path());
    QDir().mkpath(home + QStringLiteral("DB"));
    for (const char* file : {"DB/ZYDB.dat", "DB/ZYDBSS.dat"})
        if (!QFile::copy(g_source + QLatin1String(file), home + QLatin1String(file)))
            return false;
    state().programFolder = home;
    return DM().DataModuleCreate(home);
}

template <typename Work>
void onCopies(benchmark::State& st, Work work) {
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        if (!openCopy(dir)) {
            st.SkipWithError("cannot copy the demo folder");
            return;
        }
        st.ResumeTiming();
        if (!work()) {
            st.SkipWithError("the run failed");
            return;
        }
        st.PauseTiming();
        DM().close();
        st.ResumeTiming();
    }
}

void OverdueRun(benchmark::State& st) {
    int lines = 0;
    onCopies(st, [&] {
        const OverdueRunSummary run =
            runOverdueInterest(DM().db(), kDay, QDateTime::currentDateTime());
        lines = run.overdue;
        return run.stored;
    });
    st.counters["lines"] = lines;
}

void SetBasedStatement(benchmark::State& st) {
    onCopies(st, [] {
        Transaction tx(DM().db());
        return DM().db().exec(QLatin1String(kSetBasedCharges), {kDay, kDay.addDays(1)}) &&
               tx.commit();
    });
}

}  // namespace

BENCHMARK(SetBasedStatement)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(OverdueRun)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    g_source = asFolderPath(qEnvironmentVariable("KELVANE_BENCH_HOME", "/tmp/demo100k"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
