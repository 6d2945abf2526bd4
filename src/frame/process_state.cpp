/*
 * The one process-wide state, created on the first call to state().
 */
#include "frame/process_state.h"

namespace kelvane {

ProcessState& state() {
    static ProcessState instance;
    return instance;
}

}  // namespace kelvane
