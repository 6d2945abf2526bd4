#include "frame/startup.h"

#include "frame/data_module.h"
#include "frame/database_rekey.h"
#include "frame/folder_lock.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"
#include "frame/shipped_files.h"
#include "maintenance/archive_restore.h"

namespace kelvane {

namespace {

// A workstation being closed lets go within moments; a live one never does.
constexpr int kWorkstationLockWaitMs = 2000;

}  // namespace

StartupResult::StartupResult() = default;
StartupResult::~StartupResult() = default;
StartupResult::StartupResult(StartupResult&&) noexcept = default;
StartupResult& StartupResult::operator=(StartupResult&&) noexcept = default;

StartupResult DataModuleCreate() {
    StartupResult result;
    ProcessState& st = state();
    st.programFolder = chooseProgramFolder().path;
    st.edition = 0;
    result.lock = std::make_unique<ProgramFolderLock>(st.programFolder);
    if (!result.lock->acquire(kWorkstationLockWaitMs, &result.failure)) {
        result.lock.reset();
        return result;
    }
    // A restore stopped while moving its files is finished before anything reads them.
    QString unfinishedRestore;
    finishInterruptedRestore(st.programFolder, &unfinishedRestore);
    if (programFolderIsNew(st.programFolder)) {
        result.folderCreated = initProgramFolder(st.programFolder, &result.failure);
        if (!result.folderCreated)
            return result;
    }
    // Should it fail again, the files still open with the old or the new key.
    StoreFailure unfinished;
    finishPendingRekey(st.programFolder, &unfinished);
    result.databaseOpen = DM().DataModuleCreate(st.programFolder, &result.failure);
    if (!result.databaseOpen)
        return result;
    // The region picker needs its list; a failure here only leaves the picker empty.
    ensureRegionsDatabase(resolveInFolder(st.programFolder, QStringLiteral("DB/ZYDBSS.dat")),
                          Settings::databaseKey());
    st.edition = editionFromMarkers(st.programFolder);
    if (st.edition != 0)
        st.applicationTitle = editionTitle(st.edition);
    return result;
}

}  // namespace kelvane
