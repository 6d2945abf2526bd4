/*
 * Runs the overdue interest pass on a program folder as of a given day. It parses --home and an
 * optional --today that defaults to the current date, takes the folder lock, and opens the data
 * module. It then calls runOverdueInterest and prints the day and its counts as one compact JSON
 * object; if the store fails, it prints the error instead and exits refused.
 */
#include "cli/overdue_command.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/folder_lock.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "loans/overdue_interest.h"

namespace kelvane::cli {

namespace {

const char* const kUsage = "usage: kelvane-cli overdue --home DIR [--today yyyy-MM-dd]";

}  // namespace

int runOverdue(const QStringList& arguments, Io io) {
    QString error;
    const auto args =
        parseArgs(arguments, {}, {QStringLiteral("home"), QStringLiteral("today")}, &error);
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(kUsage) : error) << Qt::endl;
        return BadArguments;
    }
    OptionReader read(*args);
    // Without --today the real current date is used; a malformed date is reported through
    // read.report.
    const QDate today = read.date(QStringLiteral("today"), QDate::currentDate());
    if (!read.ok())
        return read.report(io.err, kUsage);

    const QString home = asFolderPath(homeOf(*args));
    ProgramFolderLock lock(home);
    StoreFailure failure;
    // The data module is created only once the lock is held; either failure fills the same
    // StoreFailure.
    if (!lock.acquire(kCommandLockWaitMs, &failure) || !DM().DataModuleCreate(home, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    // Records the folder in process state before the run touches the database.
    state().programFolder = home;
    // The run's moment: the chosen day at the time of day of the run.
    const QDateTime now = wallClock(today, QTime::currentTime());
    const OverdueRunSummary run = runOverdueInterest(DM().db(), today, now);
    if (!run.stored) {
        io.err << QStringLiteral("存储数据发生错误！") << ' ' << run.error << Qt::endl;
        return Refused;
    }
    QJsonObject out{{QStringLiteral("today"), dateText(today)},
                    {QStringLiteral("overdue"), run.overdue},
                    {QStringLiteral("charged"), run.charged},
                    {QStringLiteral("skipped"), run.skipped},
                    {QStringLiteral("clearedLoans"), run.clearedLoans}};
    // Printed only when the run stored its results.
    io.out << QJsonDocument(out).toJson(QJsonDocument::Compact) << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
