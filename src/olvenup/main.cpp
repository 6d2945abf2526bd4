/*
 * Starts the updater in one of two modes. With --package, it runs the offline update steps under
 * QCoreApplication, writing progress to stdout and refusals to stderr, and returns an exit code.
 * Otherwise it sets up the application's Chinese texts, prompt service and icon, then runs
 * TfrmServerUpdate on the chosen program folder.
 */
#include <QApplication>
#include <QTextStream>

#include <cstring>

#include "frame/chinese_locale.h"
#include "frame/program_folder.h"
#include "frame/program_icon.h"
#include "frame/qt_prompt_service.h"
#include "updater/update_procedure.h"
#include "updater/update_window.h"

namespace {

// Olvenup --package DIR: the offline update from a package folder without a
// window, for scripted installs. Exit 0 when applied, 1 when refused or when
// there was nothing newer, 2 on bad arguments.
int runPackage(const QString& package) {
    using namespace kelvane;
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first callback prints each progress text as one line on stdout; the second is left
    // empty.
    UpdateProcedure procedure(chooseProgramFolder().path,
                              {[&out](const QString& text) { out << text << Qt::endl; }, {}});
    // The steps run in this order, and each returns empty text on success or a reason for
    // refusing. The first refusal ends the run with 1, so, for example, a refused loadList means
    // takeProgramFolder and apply never run.
    for (const auto& step : std::initializer_list<std::function<QString()>>{
             [&] { return procedure.openDatabase(); },
             [&] { return procedure.readCurrentVersion(); },
             [&] { return procedure.loadList(package); },
             [&] { return procedure.takeProgramFolder(); }, [&] { return procedure.apply(); }}) {
        if (const QString refused = step(); !refused.isEmpty()) {
            err << refused << Qt::endl;
            return 1;
        }
    }
    out << QStringLiteral("升级已完成！") << ' ' << procedure.currentVersion() << " -> "
        << procedure.newVersion() << "; database copy: " << procedure.databaseCopy() << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // This is checked before any application object exists, so the package mode only ever creates
    // a QCoreApplication and no window.
    if (argc >= 2 && std::strcmp(argv[1], "--package") == 0) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
        // Anything but exactly one folder after --package is a usage error with exit code 2.
        if (argc != 3) {
            QTextStream(stderr) << "usage: Olvenup [--package DIR]" << Qt::endl;
            return 2;
        }
        // The folder argument is decoded from the local 8-bit encoding.
        return runPackage(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("塔瑟民间借贷管理软件自动升级"));
    QApplication::setWindowIcon(kelvane::programIcon());
    kelvane::useChineseTexts();
    kelvane::setPromptService(std::make_unique<kelvane::QtPromptService>());
    kelvane::TfrmServerUpdate window(kelvane::chooseProgramFolder().path);
    window.show();
    return QApplication::exec();
}
