/*
 * Asks for the login password at start and before protected actions. The stored hash in the
 * process state decides whether a prompt appears at all. The answer is read through the prompt
 * service and checked with loginPasswordMatches. checkLoginAtStart loads the password before it
 * passes the start gate.
 */
#include "frame/password_gate.h"

#include "frame/login_password.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"

namespace kelvane {

QString InputPassword(QWidget* parent, const QString& caption, const QString& hint) {
    return prompts().password(parent, caption, hint);
}

bool passPasswordGate(QWidget* parent, PasswordGate place) {
    const QString& password = state().loginPassword;
    // With no password set, every gate opens; only the borrower export shows a reminder first.
    if (password.isEmpty()) {
        if (place == PasswordGate::BorrowerExport)
            prompts().message(parent,
                              QStringLiteral("为了您的信息安全，请执行功能 "
                                             "[基本信息\\登陆密码设置]设置登陆密码，以便保护您的"
                                             "顾客资料！\r设置密码后，必须输入登陆密码，才能执行"
                                             "本顾客资料输出的功能！"));
        return true;
    }
    // The start gate asks for the login password; every other place accepts the login or the
    // administration password.
    const QString prompt = place == PasswordGate::Start ? QStringLiteral("请输入登陆密码：")
                                                        : QStringLiteral("请输入登陆/管理密码：");
    // The same text serves as caption and hint. An empty answer from a closed prompt is checked
    // like any other.
    if (loginPasswordMatches(InputPassword(parent, prompt, prompt), password))
        return true;
    prompts().message(parent, QStringLiteral("密码错误！"), PromptService::Icon::Error);
    return false;
}

bool checkLoginAtStart(QWidget* parent) {
    if (!loadLoginPassword()) {
        prompts().message(parent, QStringLiteral("读取数据库发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    return passPasswordGate(parent, PasswordGate::Start);
}

}  // namespace kelvane
