#pragma once

#include <QStringList>

#include "cli/cli_args.h"

namespace kelvane::cli {

// print --home DIR --loan BILLID --form NAME --pdf FILE.pdf: a printed form of
// the loan as PDF.
int runPrint(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
