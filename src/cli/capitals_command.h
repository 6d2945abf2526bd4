#pragma once

#include <QStringList>

#include "cli/cli_args.h"

namespace kelvane::cli {

// capitals [--document] AMOUNT: the amount in Chinese capitals, the contract
// variant or (--document) the document variant ending in "整".
int runCapitals(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
