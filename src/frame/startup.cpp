#include "frame/startup.h"

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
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
    if (!result.databaseOpen)
        return result;
    st.edition = editionFromMarkers(st.programFolder);
    if (st.edition != 0)
        st.applicationTitle = editionTitle(st.edition);
    return result;
}

}  // namespace kelvane
