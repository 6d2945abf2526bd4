#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// register --home DIR [--format csv|json]: the loan register with the page's
// default filters, the grid's columns in order.
int runRegister(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
