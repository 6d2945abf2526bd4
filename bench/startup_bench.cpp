// Time from process start to the workstation's main window with its loan
// register filled, on a large program folder (KELVANE_BENCH_HOME), without the
// splash's five seconds. Runs the start-up sequence of the workstation itself.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/startup.h"
#include "grid/list_grid.h"
#include "workbench/loan_register_page.h"
#include "workbench/main_window.h"

using namespace kelvane;

namespace {

// Milliseconds since the kernel started this process.
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
    const double startTicks = fields.value(20).toDouble();  // field 22 of the whole line
    const double up = uptime.readAll().split(' ').first().toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qputenv("KELVANE_HOME", qgetenv("KELVANE_BENCH_HOME").isEmpty()
                                ? QByteArray("/tmp/demo100k")
                                : qgetenv("KELVANE_BENCH_HOME"));
    // The first-run message must not wait for a click.
    setPromptService(std::make_unique<ScriptedPromptService>());
    QElapsedTimer inMain;
    inMain.start();
    if (!kelvane::DataModuleCreate().databaseOpen) {
        fprintf(stderr, "database did not open\n");
        return 1;
    }
    TfrmJDMain w;
    if (!w.FormCreate())
        return 1;
    w.show();
    QTimer::singleShot(0, &w, [&] {
        // The first activation has run the register query by now.
        const int rows = w.loanRegister()->grid()->model()->rowCount();
        printf("main window with %d register rows: %.0f ms since process start, %lld ms in main\n",
               rows, sinceProcessStart(), static_cast<long long>(inMain.elapsed()));
        QApplication::quit();
    });
    return QApplication::exec();
}
