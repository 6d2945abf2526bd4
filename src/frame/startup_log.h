#pragma once

#include <QLoggingCategory>

namespace kelvane {

// Start-up milestones with the milliseconds since the program began, for
// finding out where a slow start spends its time. Off unless asked for:
// QT_LOGGING_RULES="kelvane.startup.info=true".
Q_DECLARE_LOGGING_CATEGORY(startupLog)

// Starts the start-up clock; main() calls it first.
void startStartupClock();
// Logs one milestone with the time since startStartupClock().
void logStartupStep(const QString& step);

}  // namespace kelvane
