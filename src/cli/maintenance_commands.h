#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// backup --home DIR [--to FILE]: a consistent backup archive of the DB folder,
// by default Bak/yyyyMMdd.JDBK; a file at the target is replaced.
int runBackup(const QStringList& arguments, Io io);
// restore --home DIR FILE: restores a backup archive after checking it; the
// current data is kept in Bak first. Refused while a workstation has the folder.
int runRestore(const QStringList& arguments, Io io);
// check --home DIR: integrity, foreign keys and the business invariants; one
// line per finding, exit 1 when there is any.
int runCheck(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
