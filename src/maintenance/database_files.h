#pragma once

#include <QString>

namespace kelvane {

// The databases of the DB folder.
inline constexpr char kMainDatabaseName[] = "ZYDB.dat";
inline constexpr char kRegionsDatabaseName[] = "ZYDBSS.dat";

// True for a path (relative to DB) of a database journal or of the folder's lock:
// files that belong to a running program and are never backed up or restored.
bool isTransientFile(const QString& relativePath);
// True for one of the two databases themselves.
bool isDatabaseFile(const QString& relativePath);

}  // namespace kelvane
