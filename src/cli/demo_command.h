#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// demo --home DIR --loans N [--seed S] [--today D]: fills a program folder
// (made when missing) with a synthetic lending business.
int runDemo(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
