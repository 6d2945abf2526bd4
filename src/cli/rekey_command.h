#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// rekey --home DIR: re-encrypts the folder's databases with a new key, read
// from KELVANE_NEW_DB_KEY or else from the first line of standard input, and
// stores it as the key.
int runRekey(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
