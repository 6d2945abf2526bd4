#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// statistics --home DIR --report loan-daily|financing-daily|fund-daily|profit|commission
// (--date D | --from D --to D) [--handler TEXT] [--project TEXT]
// [--method interest|principal] [--format csv|json]: one report's rows, the
// grid's fields in order, raw numbers.
int runStatistics(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
