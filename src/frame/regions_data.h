#pragma once

#include <QString>

namespace kelvane {

class Database;

// Fills the three region tables from the national list compiled into the
// program, in one transaction, when TCustprovince has no row yet. True when the
// tables hold the list afterwards.
bool fillRegionsIfEmpty(Database& db, QString* error = nullptr);

}  // namespace kelvane
