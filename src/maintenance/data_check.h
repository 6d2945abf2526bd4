#pragma once

#include <QStringList>

namespace kelvane {

class Database;

// Checks a database: SQLite's integrity and foreign-key checks, then the
// business invariants (every loan's amount due equals the sum over its lines of
// PayTotal + YCGHLX + OutTimeCust within a cent; every financing contract's
// principal paid back equals the principal of its paid lines, and a line's
// state matches what was paid on it; every account's balance equals its latest
// movement). Returns one line per finding; empty when all hold. A
// check that cannot run is a finding too.
QStringList checkDatabase(Database& db);

}  // namespace kelvane
