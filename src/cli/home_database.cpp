/*
 * Sets this process's program folder from --home or KELVANE_HOME, opens its database through the
 * data module, and then copies the stored parameters into the process state.
 */
#include "cli/home_database.h"

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"

namespace kelvane::cli {

bool openHomeDatabase(const Args& args, Io io) {
    state().programFolder = asFolderPath(homeOf(args));
    StoreFailure failure;
    if (!DM().DataModuleCreate(state().programFolder, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return false;
    }
    state().params = DM().para();
    return true;
}

}  // namespace kelvane::cli
