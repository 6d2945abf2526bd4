#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// register --home DIR [--format csv|json]: the loan register with the page's
// default filters, the grid's columns in order.
int runRegister(const QStringList& arguments, Io io);

// financing-register --home DIR [--format csv|json]: the financing register with
// the page's default filters, the grid's columns in order.
int runFinancingRegister(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
