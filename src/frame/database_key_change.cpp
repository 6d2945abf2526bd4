/*
 * Changes the database key through a prompt flow: the password gate, then a new key entered twice,
 * which must be long enough, must match and must differ from the current key. Only then is the
 * data module closed, the program folder re-encrypted and the module reopened, and any failure is
 * shown in one message and returns false.
 */
#include "frame/database_key_change.h"

#include "frame/data_module.h"
#include "frame/database_rekey.h"
#include "frame/password_gate.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/settings.h"
#include "frame/store_failure.h"

namespace kelvane {

bool changeDatabaseKey(QWidget* parent) {
    if (!passPasswordGate(parent, PasswordGate::DatabaseKey))
        return false;
    const QString caption = QStringLiteral("更改数据库密钥");
    const QString key = prompts().password(
        parent, caption,
        QStringLiteral("请输入新的数据库密钥（至少%1个字符）：").arg(kMinimumDatabaseKeyLength));
    // An empty answer ends the change with no message, before the length check.
    if (key.isEmpty())
        return false;
    if (key.size() < kMinimumDatabaseKeyLength) {
        prompts().message(
            parent, QStringLiteral("数据库密钥至少需要%1个字符！").arg(kMinimumDatabaseKeyLength),
            PromptService::Icon::Warning);
        return false;
    }
    if (prompts().password(parent, caption, QStringLiteral("请再次输入新的数据库密钥：")) != key) {
        prompts().message(parent, QStringLiteral("两次输入的密钥不一致！"),
                          PromptService::Icon::Warning);
        return false;
    }
    // Compared as UTF-8 bytes, the same form in which the key is handed to the rekey.
    if (key.toUtf8() == Settings::databaseKey()) {
        prompts().message(parent, QStringLiteral("新密钥与当前密钥相同！"),
                          PromptService::Icon::Warning);
        return false;
    }
    // The files are replaced by re-encrypted copies: no connection may stay on the old ones.
    DM().close();
    StoreFailure failure;
    const bool changed = rekeyProgramFolder(state().programFolder, key.toUtf8(), &failure);
    StoreFailure reopenFailure;
    // The module is reopened even after a failed rekey; the rekey's failure stays the one
    // reported, and a reopen failure is reported only when the rekey itself did not fail.
    if (!DM().DataModuleCreate(state().programFolder, &reopenFailure) && !failure.failed())
        failure = reopenFailure;
    if (failure.failed()) {
        prompts().message(parent,
                          QStringLiteral("更改数据库密钥失败：") + failureTextChinese(failure),
                          PromptService::Icon::Error);
        return false;
    }
    prompts().message(parent, QStringLiteral("数据库密钥已更改。请妥善保管新密钥：丢失密钥将无法"
                                             "打开数据库及其备份。"));
    return changed;
}

}  // namespace kelvane
