/*
 * Backs the backup and restore menu actions. BackupDatabase asks for a target and writes an
 * archive from the data module's open main connection. RestoreDatabase passes the password gate,
 * closes the data module, and restores. It then uses RestoreFailure to decide whether the program
 * must end or can reopen its data.
 */
#include "maintenance/database_maintenance.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "frame/data_module.h"
#include "frame/password_gate.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"
#include "frame/settings.h"
#include "maintenance/archive_restore.h"
#include "maintenance/backup_archive.h"

namespace kelvane {

void BackupDatabase(QWidget* parent) {
    const QString home = state().programFolder;
    // Creates Bak so the save dialog can start there. The result is ignored.
    QDir().mkpath(ProgramPath(QStringLiteral("Bak")));
    const QString target = prompts().saveFile(parent, QStringLiteral(" 存储民间借贷数据库"),
                                              QStringLiteral("塔瑟借贷数据库备份(*.JDBK)|*.JDBK"),
                                              QLatin1String(kBackupExtension),
                                              defaultBackupPath(home, QDate::currentDate()));
    if (target.isEmpty())
        return;
    if (writeBackupArchive(DM().db(), home, target, Settings::databaseKey()))
        prompts().message(parent, QStringLiteral("数据文件备份成功！"));
    else
        prompts().message(parent, QStringLiteral("备份文件发生错误，确认目标位置可写入！"),
                          PromptService::Icon::Error);
}

bool RestoreDatabase(QWidget* parent) {
    if (!passPasswordGate(parent, PasswordGate::Restore))
        return false;
    const QString archive =
        prompts().openFile(parent, QStringLiteral("选择要还原的借贷软件数据文件"),
                           QStringLiteral("借贷软件数据(*.JDBK)|*.JDBK"),
                           QLatin1String(kBackupExtension), ProgramPath(QStringLiteral("Bak")));
    if (archive.isEmpty())
        return false;
    const QString home = state().programFolder;
    // The connections are closed first because restoreBackupArchive requires the databases to be
    // closed.
    DM().close();
    RestoreFailure failure;
    if (restoreBackupArchive(home, archive, Settings::databaseKey(), &failure)) {
        prompts().message(parent, QStringLiteral("还原数据成功，软件将关闭，请手工重新启动系统。"));
        return true;
    }
    prompts().message(parent, restoreFailureText(failure), PromptService::Icon::Error);
    // Interrupted means DB was partly replaced. The program must end so that
    // finishInterruptedRestore completes the restore at the next start.
    if (!failure.dataUnchanged())
        return true;
    // The archive was refused before anything changed: work goes on with the same data.
    StoreFailure reopened;
    // A successful reopen returns false, and work goes on. If the reopen fails, the message is
    // shown and true ends the program.
    if (DM().DataModuleCreate(home, &reopened))
        return false;
    prompts().message(parent, failureTextChinese(reopened), PromptService::Icon::Error);
    return true;
}

}  // namespace kelvane
