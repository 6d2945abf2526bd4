#pragma once

#include "frame/row_mapper.h"
#include "ledger/ledger_records.h"

namespace kelvane {

// How the ledger's records map to their tables.
const RowMapper<TBank>& bankTable();
const RowMapper<TBankDetail>& bankDetailTable();
const RowMapper<TXJDetail>& journalTable();

}  // namespace kelvane
