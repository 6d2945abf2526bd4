#pragma once

namespace kelvane {

class Database;

// The groups of tables the rebuild dialog can clear.
struct ClearGroups {
    bool baseData = false;   // B: borrowers, lenders, accounts, employees
    bool loans = false;      // C: loans with their lines, parties and attachments
    bool financing = false;  // D: financings with their lines, and the journal
    bool any() const { return baseData || loans || financing; }
};

// Deletes every row of the checked groups' tables. The statements run in one
// transaction so the clearing lands whole; a statement that fails is skipped
// and the rest still run. False only when the transaction could not be
// committed (nothing is cleared then).
bool clearDataGroups(Database& db, const ClearGroups& groups);

}  // namespace kelvane
