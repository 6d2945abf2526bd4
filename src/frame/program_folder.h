#pragma once

#include <QString>

namespace kelvane {

// Where the program folder comes from, in order of precedence.
enum class ProgramFolderSource { Environment, ExecutableFolder, UserDataFolder };

struct ProgramFolderChoice {
    QString path;  // absolute, with a trailing '/'
    ProgramFolderSource source = ProgramFolderSource::UserDataFolder;
};

// KELVANE_HOME when set; else the executable's folder when it holds DB/; else the
// per-user data folder.
ProgramFolderChoice chooseProgramFolder();

// Normalises a folder to an absolute path with a trailing '/'.
QString asFolderPath(const QString& folder);

// folder + relative path. Existing entries are matched without regard to letter
// case ("db\ZYDB.dat", "Rpt\Splash.BMP"), so names written either way reach the
// same file; Windows separators are accepted.
QString resolveInFolder(const QString& folder, const QString& relative);

// True for a relative path that stays below the folder it is taken in: not
// empty, no root or drive, no "..", "." or empty step ('/' and '\\' both
// separate). Names from outside (archives, update lists) must pass it.
bool isPathInsideFolder(const QString& relative);

// The program folder of this process (set at start) + relative path.
QString ProgramPath(const QString& relative);

}  // namespace kelvane
