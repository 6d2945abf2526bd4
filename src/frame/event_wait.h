#pragma once

namespace kelvane {

// Waits the given number of milliseconds while window events keep being
// processed, so the window repaints and its timers run.
void waitProcessingEvents(int milliseconds);

}  // namespace kelvane
