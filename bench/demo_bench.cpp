// Demo business generation into a fresh encrypted database, in loans per second.
// The argument is the number of loans (100,000 as the operator's check).
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"
#include "loans/demo_business.h"

using namespace kelvane;

namespace {

// Each iteration builds a new program folder and data module in a temporary directory while timing
// is paused, so only demo generation and its store are measured. The loans summed over all
// iterations become a per-second rate.
void DemoLoans(benchmark::State& st) {
    qint64 loans = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const QString home = asFolderPath(dir.path());
        QString error;
        StoreFailure failure;
        // If either the folder setup or the data module fails, the benchmark is skipped with the
        // store's failure text rather than timing an empty run.
        if (!initProgramFolder(home, &failure) || !DM().DataModuleCreate(home, &failure)) {
            st.SkipWithError(failureText(failure).toStdString().c_str());
            return;
        }
        st.ResumeTiming();
        DemoOptions options;
        options.loans = int(st.range(0));
        // A fixed seed and a fixed day make every run generate the same business, so timings stay
        // comparable between runs.
        options.seed = 1;
        options.today = QDate(2026, 6, 30);
        DemoSummary summary;
        if (!fillDemoBusiness(options, &summary, &error)) {
            st.SkipWithError(error.toStdString().c_str());
            return;
        }
        loans += summary.loans;
        st.PauseTiming();
        // The data module is closed, untimed, before the QTemporaryDir leaves scope and removes
        // the folder.
        DM().close();
        st.ResumeTiming();
    }
    st.counters["loans/s"] = benchmark::Counter(double(loans), benchmark::Counter::kIsRate);
}

}  // namespace

// Each size runs only once, because every run writes a whole new database.
BENCHMARK(DemoLoans)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QCoreApplication::setApplicationName(QStringLiteral("KelvaneBench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
