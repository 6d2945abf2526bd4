#pragma once

#include <QString>

namespace kelvane {

// Creates a new program folder: the DB, RPT, Help and Bak folders, the encrypted
// database with its TPara row, the regions database and the shipped files.
// Refuses, changing nothing, when the folder already holds a database.
bool initProgramFolder(const QString& folder, QString* error = nullptr);

// True when the folder holds no database yet, so start-up may create one.
bool programFolderIsNew(const QString& folder);

}  // namespace kelvane
