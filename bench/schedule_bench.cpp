// Schedule generation speed: a 30-year monthly equal-instalment loan (360 lines)
// and a daily equal-principal loan of the same length, in lines per second; the
// same and a monthly interest-only schedule under the financing rules beside them.
#include <benchmark/benchmark.h>

#include "financing/financing_schedule.h"
#include "loans/schedule.h"

using namespace kelvane;

namespace {

// Shared body for all five benchmarks: the same thirty-year loan terms from a month-end start,
// with only the method, rate unit and schedule rules changing. Lines generated over all iterations
// become a per-second rate.
void generateLines(benchmark::State& st, ScheduleMethod method, int unit, int count,
                   const ScheduleRules& rules = ScheduleRules()) {
    LoanTerms t;
    t.JDStart = QDate(2024, 1, 31);
    t.JDEnd = t.JDStart.addYears(30);
    t.Total = 1000000;
    t.LLType = unit;
    // A daily rate unit gets 0.03; any other unit gets 0.45.
    t.LLRate = unit == UnitDay ? 0.03 : 0.45;
    const ScheduleDialogs dialogs = acceptedDialogs(count);
    qint64 lines = 0;
    for (auto _ : st) {
        // out and state are new each iteration, so lines and state from earlier runs never
        // accumulate. DoNotOptimize keeps the outcome from being discarded.
        QList<LoanLine> out;
        ScheduleState state;
        const ScheduleOutcome o = generateSchedule(method, t, out, state, dialogs, rules);
        benchmark::DoNotOptimize(o);
        lines += out.size();
    }
    st.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

void EqualInstalments360(benchmark::State& st) {
    generateLines(st, ScheduleMethod::Annuity, UnitMonth, 360);
}
void EqualPrincipalDaily360(benchmark::State& st) {
    generateLines(st, ScheduleMethod::EqualPrincipal, UnitDay, 360);
}

// These financing variants repeat the two plain cases with financingScheduleRules(0, true) in
// place of the default ScheduleRules.
void FinancingEqualInstalments360(benchmark::State& st) {
    generateLines(st, ScheduleMethod::Annuity, UnitMonth, 360, financingScheduleRules(0, true));
}
void FinancingEqualPrincipalDaily360(benchmark::State& st) {
    generateLines(st, ScheduleMethod::EqualPrincipal, UnitDay, 360,
                  financingScheduleRules(0, true));
}
// This schedule uses the financing rules with 20 as the first argument instead of 0.
void FinancingPeriodicInterestSettled360(benchmark::State& st) {
    generateLines(st, ScheduleMethod::PeriodicInterest, UnitMonth, 360,
                  financingScheduleRules(20, true));
}

}  // namespace

BENCHMARK(EqualInstalments360);
BENCHMARK(EqualPrincipalDaily360);
BENCHMARK(FinancingEqualInstalments360);
BENCHMARK(FinancingEqualPrincipalDaily360);
BENCHMARK(FinancingPeriodicInterestSettled360);
// BENCHMARK_MAIN supplies main, and no Qt application object is created here, unlike the other
// benchmarks.
BENCHMARK_MAIN();
