#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// Opens the database of the --home folder as this process's program folder and
// loads its parameters; false after writing why it could not be opened.
bool openHomeDatabase(const Args& args, Io io);

}  // namespace kelvane::cli
