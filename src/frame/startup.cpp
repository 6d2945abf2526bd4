#include "frame/startup.h"

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/schema.h"
#include "frame/settings.h"
#include "frame/shipped_files.h"

namespace kelvane {

StartupResult DataModuleCreate() {
    StartupResult result;
    ProcessState& st = state();
    st.programFolder = chooseProgramFolder().path;
    st.edition = 0;
    if (programFolderIsNew(st.programFolder)) {
        QString error;
        result.folderCreated = initProgramFolder(st.programFolder, &error);
        if (!result.folderCreated)
            result.error = error;
    }
    result.databaseOpen = DM().DataModuleCreate(st.programFolder, &result.error);
    result.databaseNewer = DM().refusedNewerDatabase();
    if (!result.databaseOpen)
        return result;
    // The region picker needs its list; a failure here only leaves the picker empty.
    QString regionsError;
    ensureRegionsDatabase(resolveInFolder(st.programFolder, QStringLiteral("DB/ZYDBSS.dat")),
                          Settings::databaseKey(), &regionsError);
    st.edition = editionFromMarkers(st.programFolder);
    if (st.edition != 0)
        st.applicationTitle = editionTitle(st.edition);
    return result;
}

}  // namespace kelvane
