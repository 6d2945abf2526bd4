/*
 * Runs init: it accepts only --home with no positionals, takes the program folder lock, and
 * creates the folder, printing the created path or the failure text.
 */
#include "cli/init_command.h"

#include "frame/folder_lock.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"
#include "frame/store_failure.h"

namespace kelvane::cli {

int runInit(const QStringList& arguments, Io io) {
    QString error;
    const auto args = parseArgs(arguments, {}, {QStringLiteral("home")}, &error);
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QStringLiteral("usage: kelvane-cli init --home DIR") : error)
               << Qt::endl;
        return BadArguments;
    }
    const QString home = asFolderPath(homeOf(*args));
    ProgramFolderLock lock(home);
    StoreFailure failure;
    // initProgramFolder runs only once the lock is held; either failure fills the one StoreFailure
    // that failureText turns into the message.
    if (!lock.acquire(kCommandLockWaitMs, &failure) || !initProgramFolder(home, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    io.out << "created " << home << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
