#include "frame/event_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace kelvane {

// Runs a nested event loop that a single-shot timer quits after the delay; a negative delay counts
// as zero.
void waitProcessingEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds < 0 ? 0 : milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace kelvane
