#include "test_support.h"

#include <QProcess>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"

namespace kelvane::test {

TempHome::TempHome() {
    path_ = asFolderPath(dir_.path());
    QString error;
    EXPECT_TRUE(initProgramFolder(path_, &error)) << error.toStdString();
    state() = ProcessState();
    state().programFolder = path_;
    EXPECT_TRUE(DM().DataModuleCreate(path_, &error)) << error.toStdString();
    auto scripted = std::make_unique<ScriptedPromptService>();
    prompts_ = scripted.get();
    previous_ = setPromptService(std::move(scripted));
}

TempHome::~TempHome() {
    DM().close();
    setPromptService(std::move(previous_));
    state() = ProcessState();
}

QString TempHome::file(const QString& relative) const {
    return resolveInFolder(path_, relative);
}

int runCli(const QStringList& arguments, QString* out, QString* err,
           const QStringList& extraEnvironment) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : extraEnvironment)
        env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVANE_CLI_PATH), arguments);
    p.waitForFinished(600000);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace kelvane::test
