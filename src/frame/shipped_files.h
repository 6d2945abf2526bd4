#pragma once

#include <QString>

#include "frame/store_failure.h"

namespace kelvane {

// Creates a new program folder: the DB (owner only), RPT, Help and Bak folders,
// the encrypted database with its TPara row, the regions database and the
// shipped files. Each database is built under a temporary name and renamed into
// place when complete. Refuses, changing nothing, when the folder already holds
// a database file that is not empty (failure then says whether it works or why
// not). The caller holds the folder's ProgramFolderLock.
bool initProgramFolder(const QString& folder, StoreFailure* failure = nullptr);

// True when the folder holds no database yet (or only the empty file of an
// interrupted set-up), so start-up may create one.
bool programFolderIsNew(const QString& folder);

}  // namespace kelvane
