#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// import --home DIR --kind borrowers|lenders FILE [--sheet N] [--class CODE]
// [--map label=column ...]: creates borrowers or lenders from a worksheet. Every
// row is checked first; the valid ones are stored together. Prints a JSON object
// with the count imported and every rejected row with its reason; exit 1 when
// nothing could be imported.
int runImport(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
