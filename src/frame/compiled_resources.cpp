/*
 * Registers the frame, shipped and regions resource bundles once per process, on the first call of
 * ensureShippedResources.
 */
#include "frame/compiled_resources.h"

#include <QtGlobal>

static void initKelvaneResources() {
    Q_INIT_RESOURCE(frame);
    Q_INIT_RESOURCE(shipped);
    Q_INIT_RESOURCE(regions);
}

namespace kelvane {

void ensureShippedResources() {
    static const bool done = (initKelvaneResources(), true);
    Q_UNUSED(done);
}

}  // namespace kelvane
