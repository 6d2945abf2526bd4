#pragma once

#include <QString>

namespace kelvane {

// Outcome of bringing up the data module at program start.
struct StartupResult {
    bool databaseOpen = false;
    bool folderCreated = false;  // a new program folder was created and seeded
    bool databaseNewer = false;  // refused: a later program changed the database
    QString error;  // why the database did not open: shown to users only when databaseNewer
};

// Chooses the program folder, creates and seeds it when it holds no database
// yet, opens the data module and reads the edition markers. An existing database
// that fails to open is never replaced.
StartupResult DataModuleCreate();

}  // namespace kelvane
