#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// interest --unit U --principal P --start D --end D --rate R [--basis B] [--total T]
//          [--month-rule 0/1] [--step-days N] [--line-editor]: interest of one period.
int runInterest(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
