/*
 * Logs start-up milestones in the startupLog category, which shows only warnings by default, each
 * timed from one process-wide elapsed timer.
 */
#include "frame/startup_log.h"

#include <QElapsedTimer>

namespace kelvane {

Q_LOGGING_CATEGORY(startupLog, "kelvane.startup", QtWarningMsg)

namespace {

QElapsedTimer& clock() {
    static QElapsedTimer timer;
    return timer;
}

}  // namespace

void startStartupClock() {
    clock().start();
}

void logStartupStep(const QString& step) {
    // Before startStartupClock the timer is invalid and milestones are skipped silently.
    if (clock().isValid())
        qCInfo(startupLog).noquote() << clock().elapsed() << "ms" << step;
}

}  // namespace kelvane
