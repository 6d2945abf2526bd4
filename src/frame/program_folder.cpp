/*
 * Finds the program folder and resolves paths below it. chooseProgramFolder picks the root by
 * precedence. resolveInFolder walks a relative path step by step, matching missing steps
 * case-insensitively. ProgramPath applies this to the folder in the process state, so that folder
 * must be set first.
 */
#include "frame/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "frame/process_state.h"

namespace kelvane {

QString asFolderPath(const QString& folder) {
    // cleanPath removes "." and ".." steps and doubled separators, so "a/./b/" taken in /cwd
    // becomes "/cwd/a/b/".
    QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

ProgramFolderChoice chooseProgramFolder() {
    const QString env = qEnvironmentVariable("KELVANE_HOME");
    if (!env.isEmpty())
        return {asFolderPath(env), ProgramFolderSource::Environment};
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The executable's folder counts only when it already holds a DB folder, in any letter case.
    if (QFileInfo(resolveInFolder(asFolderPath(exeDir), QStringLiteral("DB"))).isDir())
        return {asFolderPath(exeDir), ProgramFolderSource::ExecutableFolder};
    return {asFolderPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
            ProgramFolderSource::UserDataFolder};
}

QString resolveInFolder(const QString& folder, const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString current = asFolderPath(folder);
    // Drops the trailing '/' so each step is joined with exactly one separator.
    current.chop(1);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = current + u'/' + part;
        // Only a missing step is searched by case. When no entry matches, the name is kept as
        // written and every later step is joined below it unchecked.
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + u'/' + e;
                    break;
                }
            }
        }
        current = next;
    }
    return current;
}

QString ProgramPath(const QString& relative) {
    return resolveInFolder(state().programFolder, relative);
}

bool isPathInsideFolder(const QString& relative) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.startsWith(u'\\') ||
        (relative.size() >= 2 && relative.at(1) == u':'))
        return false;
    QStringList steps = relative.split(separators);
    // A trailing separator leaves one empty last step, which is allowed. So "a/" passes, but
    // "a//b" fails on its empty middle step.
    if (steps.last().isEmpty())  // a folder's name may end with its separator
        steps.removeLast();
    for (const QString& step : steps)
        if (step.isEmpty() || step == QLatin1String("..") || step == QLatin1String("."))
            return false;
    return !steps.isEmpty();
}

}  // namespace kelvane
