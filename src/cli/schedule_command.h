#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// schedule --method M --start D --end D --amount A --unit U --rate R [--count N]
//          [--period-unit U] [--basis B] [--first-day] [--month-rule 0/1] [--step-days N]:
// the lines a method writes into a loan with no line, its dialog accepted.
int runSchedule(const QStringList& arguments, Io io);

// financing-schedule: the same for a financing contract (amount in yuan, no
// --basis), under the financing rules; [--settlement-day D] is JSDay1.
int runFinancingSchedule(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
