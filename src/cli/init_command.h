#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// init --home DIR: creates a new program folder.
int runInit(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
