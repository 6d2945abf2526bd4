#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// overdue --home DIR [--today yyyy-MM-dd]: the overdue interest run as of that
// day (default the real date); prints a JSON object with the day and counts.
int runOverdue(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
