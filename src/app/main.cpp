#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include "frame/chinese_locale.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/program_icon.h"
#include "frame/qt_prompt_service.h"
#include "frame/settings.h"
#include "frame/splash_window.h"
#include "frame/startup.h"
#include "frame/startup_log.h"
#include "maintenance/daily_backup.h"
#include "templates/contract_templates.h"
#include "workbench/main_window.h"

int main(int argc, char* argv[]) {
    using namespace kelvane;
    startStartupClock();
    QApplication app(argc, argv);
    setPromptService(std::make_unique<QtPromptService>());
    QApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    useChineseTexts();
    state().applicationTitle = QStringLiteral("塔瑟民间借贷管理软件");

    const StartupResult started = kelvane::DataModuleCreate();
    if (started.failure.problem == StoreProblem::InUse) {
        // One workstation per folder: a second one would decide on data the first
        // is changing, and a read-only one would refuse half of what users do.
        prompts().message(nullptr, failureTextChinese(started.failure), PromptService::Icon::Error);
        return 1;
    }
    if (!started.databaseOpen)
        prompts().message(
            nullptr,
            started.failure.problem == StoreProblem::DatabaseNewer
                ? failureTextChinese(started.failure)
                : QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！\n") +
                      failureTextChinese(started.failure),
            PromptService::Icon::Error);
    else
        seedContractTemplates(DM().db());
    QApplication::setWindowIcon(programIcon());
    // A user who never thinks of backing up can still go back a few days.
    QFuture<bool> dailyBackup;
    if (started.databaseOpen)
        dailyBackup = startDailyBackup(state().programFolder, Settings::databaseKey(),
                                       QDate::currentDate(), Settings::automaticBackupCount());

    TfrmJDMain mainWindow;
    if (!mainWindow.FormCreate())
        return 0;

    // The register's first query runs while the splash shows.
    mainWindow.startFirstQuery();
    logStartupStep(QStringLiteral("splash shown"));
    {
        const QString splash = ProgramPath(QStringLiteral("RPT/Splash.bmp"));
        TfrmInitSys splashWindow(QFileInfo::exists(splash) ? splash : QString());
        splashWindow.exec();
    }
    logStartupStep(QStringLiteral("splash closed"));

    // Sized to the screen first: without a window manager "maximised" is only a hint.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    const int status = QApplication::exec();
    dailyBackup.waitForFinished();
    return status;
}
