#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

struct StoreFailure;

// Shortest database key the owner may choose.
constexpr int kMinimumDatabaseKeyLength = 8;

// Re-encrypts the program folder's databases (DB/ZYDB.dat, DB/ZYDBSS.dat and the
// copies in Bak) from the configured key to newKey and stores newKey as the key. Each file is
// exported into a copy under the new key, checked and renamed over the
// original; the new key is recorded as pending before the first rename and
// adopted after the last, so a kill at any point leaves every file readable
// with the key or the pending key, and finishPendingRekey completes the work.
// The caller holds the folder lock and has closed its connections to the files.
bool rekeyProgramFolder(const QString& programFolder, const QByteArray& newKey,
                        StoreFailure* failure);

// Completes a re-encryption that was interrupted; true when none was pending.
bool finishPendingRekey(const QString& programFolder, StoreFailure* failure);

}  // namespace kelvane
