// Start-up of the workstation on a large program folder (KELVANE_BENCH_HOME):
// the sequence of the program itself with a splash period in which nothing is
// drawn (KELVANE_BENCH_SPLASH_MS, 5000 by default), then how long after the
// splash the main window shows its loan register filled.
//   startup_bench                       the register's first query runs during the splash
//   startup_bench --query-after-splash  the query waits for the first activation
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/startup.h"
#include "grid/list_grid.h"
#include "workbench/loan_register_page.h"
#include "workbench/main_window.h"

using namespace kelvane;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool queryAfterSplash = argc > 1 && std::strcmp(argv[1], "--query-after-splash") == 0;
    const QByteArray home = qgetenv("KELVANE_BENCH_HOME");
    qputenv("KELVANE_HOME", home.isEmpty() ? QByteArray("/tmp/demo100k") : home);
    const int splashMs = qEnvironmentVariableIsSet("KELVANE_BENCH_SPLASH_MS")
                             ? qEnvironmentVariableIntValue("KELVANE_BENCH_SPLASH_MS")
                             : 5000;
    // The first-run message must not wait for a click.
    setPromptService(std::make_unique<ScriptedPromptService>());
    QElapsedTimer clock;
    clock.start();
    if (!kelvane::DataModuleCreate().databaseOpen) {
        fprintf(stderr, "database did not open\n");
        return 1;
    }
    TfrmJDMain w;
    if (!w.FormCreate())
        return 1;
    const qint64 created = clock.elapsed();

    qint64 filledAt = -1;
    QObject::connect(w.loanRegister()->grid()->model(), &QAbstractItemModel::modelReset, &w,
                     [&] { filledAt = clock.elapsed(); });
    if (!queryAfterSplash)
        w.startFirstQuery();
    QEventLoop splash;
    QTimer::singleShot(splashMs, &splash, &QEventLoop::quit);
    splash.exec();
    const qint64 splashEnd = clock.elapsed();

    w.show();
    QTimer::singleShot(0, &w, [&] {
        // The first activation has taken the register's rows by now.
        const qint64 ready = clock.elapsed();
        printf(
            "%s: window created %lld ms, splash %d ms; register rows (%d) in the grid %lld ms "
            "after the splash started; main window ready with them %lld ms after the splash "
            "ended\n",
            queryAfterSplash ? "query after the splash" : "query during the splash",
            static_cast<long long>(created), splashMs,
            w.loanRegister()->grid()->model()->rowCount(),
            static_cast<long long>(filledAt - created), static_cast<long long>(ready - splashEnd));
        QApplication::quit();
    });
    return QApplication::exec();
}
