#pragma once

#include <QStringList>

#include "cli/cli_args.h"

namespace kelvane::cli {

// contract --home DIR --loan BILLID --template ID --out FILE.docx: the loan's
// contract document from a template.
int runContract(const QStringList& arguments, Io io);

}  // namespace kelvane::cli
