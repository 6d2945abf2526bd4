// Schedule generation speed: a 30-year monthly equal-instalment loan (360 lines)
// and a daily equal-principal loan of the same length, in lines per second.
#include <benchmark/benchmark.h>

#include "loans/schedule.h"

using namespace kelvane;

namespace {

void generateLines(benchmark::State& st, ScheduleMethod method, int unit, int count) {
    LoanTerms t;
    t.JDStart = QDate(2024, 1, 31);
    t.JDEnd = t.JDStart.addYears(30);
    t.Total = 1000000;
    t.LLType = unit;
    t.LLRate = unit == UnitDay ? 0.03 : 0.45;
    const ScheduleDialogs dialogs = acceptedDialogs(count);
    qint64 lines = 0;
    for (auto _ : st) {
        QList<LoanLine> out;
        ScheduleState state;
        const ScheduleOutcome o = generateSchedule(method, t, out, state, dialogs);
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

}  // namespace

BENCHMARK(EqualInstalments360);
BENCHMARK(EqualPrincipalDaily360);
BENCHMARK_MAIN();
