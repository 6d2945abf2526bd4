/*
 * Sets up a new program folder. initProgramFolder creates the subfolders, the regions database and
 * the files shipped in the resources under :/shipped/, and creates the main database DB/ZYDB.dat
 * last. programFolderIsNew checks only for that main file, so a set-up interrupted earlier still
 * counts as new and can run again. Steps that find their file already present skip it.
 */
#include "frame/shipped_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "frame/compiled_resources.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"

namespace kelvane {

bool programFolderIsNew(const QString& folder) {
    return !QFileInfo::exists(resolveInFolder(folder, QStringLiteral("DB/ZYDB.dat")));
}

namespace {

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Copies the shipped tree into the folder, keeping files the folder already has.
bool copyShippedFiles(const QString& home, QString* error) {
    // The compiled resources must be registered before the ":/shipped/" tree can be listed.
    ensureShippedResources();
    const QString root = QStringLiteral(":/shipped/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the resource root becomes the path below the folder: a file under
        // ":/shipped/Help/" lands in Help/.
        const QString relative = source.mid(root.size());
        const QString target = resolveInFolder(home, relative);
        // An existing file is kept, so a rerun after an interrupted set-up does not overwrite what
        // is already there.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return fail(error, QStringLiteral("cannot write %1").arg(target));
        // Files copied out of Qt resources come out read-only; this gives the owner write access
        // back so the files can be replaced later.
        QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

}  // namespace

bool initProgramFolder(const QString& folder, QString* error) {
    const QString home = asFolderPath(folder);
    if (!programFolderIsNew(home))
        return fail(error, QStringLiteral("%1 already holds a database; nothing was changed")
                               .arg(resolveInFolder(home, QStringLiteral("DB/ZYDB.dat"))));
    for (const char* sub : {"DB", "RPT", "Help", "Bak"}) {
        const QString path = resolveInFolder(home, QLatin1String(sub));
        if (!QDir().mkpath(path))
            return fail(error, QStringLiteral("cannot create %1").arg(path));
    }
    const QByteArray key = Settings::databaseKey();
    const QString regions = resolveInFolder(home, QStringLiteral("DB/ZYDBSS.dat"));
    // An existing regions file is left alone; only a missing one is created with the current key.
    if (!QFileInfo::exists(regions) && !createRegionsDatabase(regions, key, error))
        return false;
    if (!copyShippedFiles(home, error))
        return false;
    // The main database comes last: its presence is what marks the folder as set up.
    return createMainDatabase(resolveInFolder(home, QStringLiteral("DB/ZYDB.dat")), key, error);
}

}  // namespace kelvane
