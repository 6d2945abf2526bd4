#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kelvane {

class Database;

// Extension of backup archives.
inline constexpr char kBackupExtension[] = "JDBK";

// Bak/yyyyMMdd.JDBK of the program folder.
QString defaultBackupPath(const QString& programFolder, const QDate& day);

// Packs every file of the program folder's DB folder into a ZIP archive at
// target, with paths relative to DB. The databases go in as consistent
// snapshots taken through SQLite's online backup (mainDb is the open connection
// to DB/ZYDB.dat; the regions database is opened with key), so the workstation
// may keep working meanwhile. The target is replaced only by a finished archive.
bool writeBackupArchive(Database& mainDb, const QString& programFolder, const QString& target,
                        const QByteArray& key, QString* error = nullptr);

}  // namespace kelvane
