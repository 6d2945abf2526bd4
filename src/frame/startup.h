#pragma once

#include <memory>

#include "frame/store_failure.h"

namespace kelvane {

class ProgramFolderLock;

// Outcome of bringing up the data module at program start.
struct StartupResult {
    StartupResult();
    ~StartupResult();
    StartupResult(StartupResult&&) noexcept;
    StartupResult& operator=(StartupResult&&) noexcept;

    bool databaseOpen = false;
    bool folderCreated = false;  // a new program folder was created and seeded
    StoreFailure failure;        // why the database did not open
    // Held for as long as the workstation runs.
    std::unique_ptr<ProgramFolderLock> lock;
};

// Chooses the program folder, takes its lock (another workstation or a writing
// command using it ends the start with StoreProblem::InUse), creates and seeds
// it when it holds no database yet, completes an interrupted change of the
// database key, opens the data module and reads the edition markers. An
// existing database that fails to open is never replaced.
StartupResult DataModuleCreate();

}  // namespace kelvane
