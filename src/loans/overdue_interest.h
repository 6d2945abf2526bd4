#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

namespace kelvane {

class Database;

// Daily overdue rate of a loan in percent per day, from its overdue rate and
// rate period (LLType 0 day … 5 fifteen days, 6 custom period of stepDays days,
// the conversion the interest calculation uses). nullopt when the period is
// unknown or a custom period has no length.
std::optional<double> dailyOverdueRate(int llType, double llRateYQ, int stepDays);

// Open lines due today or earlier, and those due tomorrow: the count the
// overdue message announces.
int overdueLineCount(Database& db, const QDate& today);

struct OverdueRunSummary {
    bool stored = false;   // the run's changes were committed
    int overdue = 0;       // open lines due up to tomorrow
    int charged = 0;       // lines whose charge changed
    int skipped = 0;       // lines left as they were because their charge could not be computed
    int clearedLoans = 0;  // loans whose charges on lines after today were cleared
    QString error;         // why nothing was stored
};

// Called every so many lines with the lines done so far and the count.
using OverdueProgress = std::function<void(int done, int count)>;

// Brings the overdue charges of every loan up to date as of `today` ("延期利息全部
// 重新计算"): clears the charges of lines dated after today and recomputes those
// loans' totals, then charges every open line due up to tomorrow by its loan's
// overdue rule (0 a one-time fee, 1 extension interest on the unpaid amount, 2 on
// the unpaid principal), keeping each loan's YingHTotal in step, and records the
// moment of the run in LastDKPdDate. Amounts are not rounded. The run is one
// transaction: a failure or an end of the process in the middle leaves the
// database as before. A line whose charge cannot be computed is skipped alone.
OverdueRunSummary runOverdueInterest(Database& db, const QDate& today, const QDateTime& now,
                                     const OverdueProgress& progress = {});

// Whether the daily run is still due: the last run's date is not `today` (an
// unreadable date counts as due).
bool overdueRunDue(Database& db, const QDate& today);

}  // namespace kelvane
