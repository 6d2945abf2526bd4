#pragma once

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QString>

namespace kelvane {

// Bak/Auto-yyyyMMdd.JDBK: the automatic backup of one day.
QString dailyBackupPath(const QString& programFolder, const QDate& day);

// True when automatic backups are on (keep > 0) and today's is not there yet.
bool dailyBackupDue(const QString& programFolder, const QDate& today, int keep);

// Writes today's automatic backup through a connection of its own (so it may
// run beside the workstation's, on another thread), then deletes the oldest
// automatic backups beyond keep. Backups the user made are never touched.
bool writeDailyBackup(const QString& programFolder, const QByteArray& key, const QDate& today,
                      int keep, QString* error = nullptr);

// Writes today's automatic backup on a worker thread when one is due; the
// future tells whether it was written (false also when none was due).
QFuture<bool> startDailyBackup(const QString& programFolder, const QByteArray& key,
                               const QDate& today, int keep);

}  // namespace kelvane
