#pragma once

#include "cli/cli_args.h"

namespace kelvane::cli {

// sign-update --key FILE DIR: signs an update folder (UpdateCnt.txt with CLIENT/
// and SQL/) with the publisher's secret key, read from FILE (base64).
// sign-update --new-key FILE: makes a new key pair, writes the secret half to
// FILE (owner-only; never over an existing file) and prints the public half.
int runSignUpdate(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
