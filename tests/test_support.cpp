/*
 * Implements the shared test helpers. TempHome creates a program folder in a temporary directory,
 * makes it this process's program folder, opens its data module and swaps in a scripted prompt
 * service; its destructor undoes the last three. OpenedFiles takes over the handler for file URLs
 * for as long as it lives. The remaining functions read one ZIP entry, read or write whole files,
 * and locate and start the command-line program.
 */
#include "test_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <zip.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"

namespace kelvane::test {

TempHome::TempHome() {
    path_ = asFolderPath(dir_.path());
    StoreFailure failure;
    EXPECT_TRUE(initProgramFolder(path_, &failure)) << failureText(failure).toStdString();
    // The process state is reset before programFolder is set, so no value left by an earlier test
    // carries over.
    state() = ProcessState();
    state().programFolder = path_;
    EXPECT_TRUE(DM().DataModuleCreate(path_, &failure)) << failureText(failure).toStdString();
    auto scripted = std::make_unique<ScriptedPromptService>();
    // The raw pointer is kept before ownership moves, and previous_ receives the service that was
    // installed before, for restoring later.
    prompts_ = scripted.get();
    previous_ = setPromptService(std::move(scripted));
}

// The database is closed first, then the earlier prompt service is restored, which leaves prompts_
// dangling, and the process state is cleared last.
TempHome::~TempHome() {
    DM().close();
    setPromptService(std::move(previous_));
    state() = ProcessState();
}

QString TempHome::file(const QString& relative) const {
    return resolveInFolder(path_, relative);
}

OpenedFiles::OpenedFiles() {
    // QDesktopServices calls the named method, so open must stay a slot with this signature.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

OpenedFiles::~OpenedFiles() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void OpenedFiles::open(const QUrl& url) {
    paths.append(url.toLocalFile());
}

// Returns empty when the archive will not open, the entry is missing, or fewer bytes than the stat
// size are read.
QByteArray zipEntry(const QString& archive, const char* entry) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(zip, entry, 0, &st) == 0) {
        if (zip_file_t* file = zip_fopen(zip, entry, 0)) {
            // The buffer is sized from the entry's uncompressed size and filled in a single read.
            bytes.resize(qsizetype(st.size));
            if (zip_fread(file, bytes.data(), st.size) != zip_int64_t(st.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString builtProgram(const QString& name) {
    // Every other program is looked for in the folder that holds the command-line program built at
    // KELVANE_CLI_PATH.
    return QFileInfo(QStringLiteral(KELVANE_CLI_PATH)).absolutePath() + u'/' + name;
}

void startCli(QProcess& p, const QStringList& arguments, const QStringList& extraEnvironment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : extraEnvironment)
        env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVANE_CLI_PATH), arguments);
}

bool runCliKilledAfter(const QStringList& arguments, int milliseconds,
                       const QStringList& extraEnvironment) {
    QProcess p;
    startCli(p, arguments, extraEnvironment);
    // Returns false when the process ended within the time, so true means it had to be killed.
    if (p.waitForFinished(milliseconds))
        return false;
    p.kill();
    // Waits after the kill so the process has ended before the QProcess is destroyed.
    p.waitForFinished();
    return true;
}

int runCli(const QStringList& arguments, QString* out, QString* err,
           const QStringList& extraEnvironment) {
    QProcess p;
    startCli(p, arguments, extraEnvironment);
    // Waits up to 600000 ms (10 minutes). A crash or kill yields -1 instead of an exit code.
    p.waitForFinished(600000);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace kelvane::test
