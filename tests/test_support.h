#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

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

// Catches the files that the code under test opens with the default program,
// for as long as it lives.
class OpenedFiles : public QObject {
    Q_OBJECT
  public:
    OpenedFiles();
    ~OpenedFiles() override;
    QStringList paths;

  public Q_SLOTS:
    void open(const QUrl& url);
};

// The bytes of one entry of a ZIP archive (.xlsx, .docx); empty when the archive
// or the entry cannot be read.
QByteArray zipEntry(const QString& archive, const char* entry);

// Writes a file whole (making its folder); false when it cannot.
bool writeBytes(const QString& path, const QByteArray& bytes);
// A file's bytes; empty when it cannot be read.
QByteArray readBytes(const QString& path);

// Path of one of the built programs (Kelvane, Olvenup, kelvane-cli).
QString builtProgram(const QString& name);

// Runs kelvane-cli with arguments; returns the exit code, filling out and err.
int runCli(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr,
           const QStringList& extraEnvironment = {});

// Starts kelvane-cli with arguments, leaving it running.
void startCli(QProcess& process, const QStringList& arguments,
              const QStringList& extraEnvironment = {});

// Starts kelvane-cli and kills it (SIGKILL where the system has signals) after
// the given time unless it ended before; true when it was killed.
bool runCliKilledAfter(const QStringList& arguments, int milliseconds,
                       const QStringList& extraEnvironment = {});

}  // namespace kelvane::test
