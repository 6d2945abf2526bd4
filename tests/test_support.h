#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "frame/prompt_service.h"

namespace kelvane::test {

// A new program folder in a temporary directory, opened as this process's
// program folder with its data module, and a scripted prompt service.
class TempHome {
  public:
    TempHome();
    ~TempHome();

    const QString& path() const { return path_; }
    QString file(const QString& relative) const;
    ScriptedPromptService& prompts() { return *prompts_; }

  private:
    QTemporaryDir dir_;
    QString path_;
    ScriptedPromptService* prompts_ = nullptr;
    std::unique_ptr<PromptService> previous_;
};

// Runs kelvane-cli with arguments; returns the exit code, filling out and err.
int runCli(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr,
           const QStringList& extraEnvironment = {});

}  // namespace kelvane::test
