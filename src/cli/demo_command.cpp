/*
 * Fills a program folder with a synthetic lending business. All options are read and checked
 * before the folder is touched. Then the folder is locked, initialised if it is new, any pending
 * rekey is finished and its database is opened. Only after that does fillDemoBusiness write into
 * it. The data module is closed before the summary or the error is printed.
 */
#include "cli/demo_command.h"

#include "frame/data_module.h"
#include "frame/database_rekey.h"
#include "frame/folder_lock.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"
#include "loans/demo_business.h"

namespace kelvane::cli {

namespace {

const char* const kUsage = "usage: kelvane-cli demo --home DIR --loans N [--seed S] [--today D]";

}  // namespace

int runDemo(const QStringList& arguments, Io io) {
    QString error;
    const auto args = parseArgs(arguments, {},
                                {QStringLiteral("home"), QStringLiteral("loans"),
                                 QStringLiteral("seed"), QStringLiteral("today")},
                                &error);
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QString::fromLatin1(kUsage) : error) << Qt::endl;
        return BadArguments;
    }
    OptionReader read(*args);
    DemoOptions options;
    // --loans has no fallback, so leaving it out is a BadArguments failure; 0 is accepted as a
    // value.
    options.loans = read.integer(QStringLiteral("loans"), 0, 10000000);
    options.today = read.date(QStringLiteral("today"), QDate::currentDate());
    bool seedOk = true;
    // The seed is parsed outside OptionReader and defaults to 1. Its failure is checked after the
    // reader's, so an error from the reader is reported first.
    options.seed = args->value(QStringLiteral("seed"), QStringLiteral("1")).toULongLong(&seedOk);
    if (!read.ok())
        return read.report(io.err, kUsage);
    if (!seedOk) {
        io.err << "--seed needs a whole number\n" << kUsage << Qt::endl;
        return BadArguments;
    }
    const QString badDay = demoDayRefusal(options.today);
    if (!badDay.isEmpty()) {
        io.err << "--today: " << badDay << Qt::endl;
        return Refused;
    }

    const QString home = asFolderPath(homeOf(*args));
    ProgramFolderLock lock(home);
    StoreFailure failure;
    // These steps short-circuit in order, so the folder is made or opened only once the lock is
    // held, and failure describes the first step that failed.
    if (!lock.acquire(kCommandLockWaitMs, &failure) ||
        (programFolderIsNew(home) && !initProgramFolder(home, &failure)) ||
        !finishPendingRekey(home, &failure) || !DM().DataModuleCreate(home, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    state().programFolder = home;
    DemoSummary summary;
    const bool filled = fillDemoBusiness(options, &summary, &error);
    // On a full disk, the fill's own message is replaced by the store's failure text for the
    // database path.
    if (!filled && problemOfSqliteCode(DM().db().lastErrorCode()) == StoreProblem::DiskFull)
        error = failureText(failureOf(DM().db(), DM().db().path()));
    DM().close();
    if (!filled) {
        io.err << error << Qt::endl;
        return Refused;
    }
    io.out << summary.loans << " loans with " << summary.lines << " lines, " << summary.borrowers
           << " borrowers, " << summary.employees << " employees, " << summary.accounts
           << " accounts, " << summary.financing << " financing contracts with "
           << summary.financingLines << " lines from " << summary.lenders << " lenders in " << home
           << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
