#pragma once

#include <QString>

namespace kelvane {

// Ends the workstation that holds the program folder's writer lock, if any:
// only that process, found by the lock, never others that share its name.
// True when no workstation holds the folder any more.
bool endWorkstationOf(const QString& programFolder, int waitMs);

}  // namespace kelvane
