#pragma once

namespace kelvane {

// Makes the resources compiled into the library reachable (static linking drops
// them otherwise).
void ensureShippedResources();

}  // namespace kelvane
