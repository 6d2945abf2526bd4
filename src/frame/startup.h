#pragma once

#include <QString>

namespace kelvane {

// Outcome of bringing up the data module at program start.
struct StartupResult {
    bool databaseOpen = false;
    bool folderCreated = false;  // a new program folder was created and seeded
    QString error;               // why the database did not open (never shown to users)
};

// Chooses the program folder, creates and seeds it when it holds no database
// yet, opens the data module and reads the edition markers. An existing database
// that fails to open is never replaced.
StartupResult DataModuleCreate();

}  // namespace kelvane
