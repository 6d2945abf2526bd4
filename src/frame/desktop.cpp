/*
 * Thin links from the program to the desktop: opening a file or address with its handler, starting
 * a detached program, finding a calculator on the search path, and building the path of a program
 * beside the running executable. None of them keeps state, so they can be called in any order.
 */
#include "frame/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kelvane {

bool openWithDefaultProgram(const QString& fileOrUrl) {
    // An existing local path becomes a file URL; anything else must parse as a strict URL, so a
    // missing file name fails the validity check.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl(fileOrUrl, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

QString findCalculator() {
    // Candidates are tried in this order, and the first one found on the search path wins.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                             "qalculate-gtk", "xcalc", "calc.exe"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString siblingProgram(const QString& baseName) {
    QString path = QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return path;
}

}  // namespace kelvane
