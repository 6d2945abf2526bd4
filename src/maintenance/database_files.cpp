/*
 * Classifies paths relative to DB, so backup can leave out the two databases and the files a
 * running program keeps beside them. All comparisons ignore case.
 */
#include "maintenance/database_files.h"

namespace kelvane {

bool isDatabaseFile(const QString& relativePath) {
    return relativePath.compare(QLatin1String(kMainDatabaseName), Qt::CaseInsensitive) == 0 ||
           relativePath.compare(QLatin1String(kRegionsDatabaseName), Qt::CaseInsensitive) == 0;
}

bool isTransientFile(const QString& relativePath) {
    // For example, "zydb.dat-wal" minus its 4-character suffix is "zydb.dat", a database, so it is
    // transient. "notes-wal" is not.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (relativePath.endsWith(QLatin1String(suffix), Qt::CaseInsensitive) &&
            isDatabaseFile(relativePath.chopped(int(qstrlen(suffix)))))
            return true;
    // The writer lock and the files QLockFile makes beside it.
    return relativePath.startsWith(QLatin1String("ZYDB.lck"), Qt::CaseInsensitive);
}

}  // namespace kelvane
