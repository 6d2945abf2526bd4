/*
 * Runs LibreOffice as a separate headless process for PDF conversion and printing, and hands files
 * to the desktop's mail program. runOffice is the only path to LibreOffice. It finds the program,
 * adds a private profile and --headless, and waits up to two minutes. On failure it turns the
 * program's combined output into the error message.
 */
#include "templates/office_documents.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "frame/desktop.h"
#include "frame/durable_files.h"

namespace kelvane {

namespace {

// LibreOffice starting a second time under one profile hands the job to the
// running instance and quietly does nothing; ours has a profile of its own.
QString profileArgument() {
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            .filePath(QStringLiteral("kelvane/office-profile"));
    QDir().mkpath(folder);
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString();
}

// Two minutes for one conversion or print job.
constexpr int kOfficeTimeoutMs = 120000;

bool runOffice(const QStringList& arguments, QString* error) {
    const QString program = officeProgram();
    if (program.isEmpty()) {
        if (error)
            *error = officeMissingMessage();
        return false;
    }
    QProcess office;
    // Standard output and errors share one channel, so readAll below collects both for the
    // message.
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(program, QStringList{profileArgument(), QStringLiteral("--headless")} + arguments);
    // A program that fails to start also ends up here, because waitForFinished then returns false.
    if (!office.waitForFinished(kOfficeTimeoutMs) || office.exitStatus() != QProcess::NormalExit ||
        office.exitCode() != 0) {
        // Stops a run that timed out; in the other cases the process has already ended.
        office.kill();
        if (error)
            *error = QStringLiteral("LibreOffice处理文档失败：") +
                     QString::fromLocal8Bit(office.readAll()).trimmed();
        return false;
    }
    return true;
}

}  // namespace

QString officeProgram() {
    // soffice is tried before libreoffice, and the first one found on the search path is returned.
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString officeMissingMessage() {
    return QStringLiteral(
        "没有找到LibreOffice，无法打印或生成PDF。请安装LibreOffice Writer（Debian/Ubuntu："
        "libreoffice-writer）后再试。");
}

bool convertToPdf(const QString& docxPath, const QString& pdfPath, QString* error) {
    // A hidden folder beside the PDF, removed together with its contents when out goes out of
    // scope.
    QTemporaryDir out(QFileInfo(pdfPath).absolutePath() + QStringLiteral("/.pdf-XXXXXX"));
    if (!out.isValid()) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + pdfPath;
        return false;
    }
    if (!runOffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), out.path(), QFileInfo(docxPath).absoluteFilePath()},
                   error))
        return false;
    // LibreOffice names its output after the input, so "loan.v2.docx" gives "loan.v2.pdf" in that
    // folder.
    const QString made =
        QDir(out.path()).filePath(QFileInfo(docxPath).completeBaseName() + QStringLiteral(".pdf"));
    // A missing output after a zero exit code and a failed move give the same message.
    if (!QFileInfo::exists(made) || !moveIntoPlace(made, pdfPath)) {
        if (error)
            *error = QStringLiteral("LibreOffice没有生成PDF文件：") + pdfPath;
        return false;
    }
    return true;
}

bool printDocument(const QString& docxPath, QString* error) {
    return runOffice({QStringLiteral("-p"), QFileInfo(docxPath).absoluteFilePath()}, error);
}

bool mailDocument(const QString& path, QString* error) {
    // Both a missing xdg-email and a failed start lead to the message asking for a manual
    // attachment.
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (mailer.isEmpty() ||
        !startProgram(mailer, {QStringLiteral("--attach"), QFileInfo(path).absoluteFilePath()})) {
        if (error)
            *error = QStringLiteral("没有找到电子邮件程序，请在邮件中手工附加文件：") + path;
        return false;
    }
    return true;
}

}  // namespace kelvane
