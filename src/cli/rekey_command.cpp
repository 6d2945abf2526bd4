/*
 * Re-encrypts a program folder's databases with a new key. The key comes from KELVANE_NEW_DB_KEY,
 * or else from the first line of standard input. It must be at least kMinimumDatabaseKeyLength
 * bytes long and differ from the current key. After that, the folder must exist and be locked
 * before rekeyProgramFolder runs.
 */
#include "cli/rekey_command.h"

#include <QFileInfo>

#include "frame/database_rekey.h"
#include "frame/folder_lock.h"
#include "frame/program_folder.h"
#include "frame/settings.h"
#include "frame/store_failure.h"

namespace kelvane::cli {

namespace {

// A key given on the command line would show in every process list.
QByteArray newKeyFromEnvironmentOrInput() {
    const QByteArray fromEnvironment = qgetenv("KELVANE_NEW_DB_KEY");
    // An unset or empty variable falls through to standard input, which waits for one line or the
    // end of input.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QTextStream in(stdin);
    return in.readLine().toUtf8();
}

}  // namespace

int runRekey(const QStringList& arguments, Io io) {
    QString error;
    const auto args = parseArgs(arguments, {}, {QStringLiteral("home")}, &error);
    if (!args || homeOf(*args).isEmpty() || !args->positionals.isEmpty()) {
        io.err << (error.isEmpty() ? QStringLiteral("usage: kelvane-cli rekey --home DIR (new key "
                                                    "from KELVANE_NEW_DB_KEY or standard input)")
                                   : error)
               << Qt::endl;
        return BadArguments;
    }
    const QString home = asFolderPath(homeOf(*args));
    const QByteArray newKey = newKeyFromEnvironmentOrInput();
    // The length counts UTF-8 bytes, so a key of multibyte characters reaches the minimum with
    // fewer characters.
    if (newKey.size() < kMinimumDatabaseKeyLength || newKey == Settings::databaseKey()) {
        io.err << "the new key needs at least " << kMinimumDatabaseKeyLength
               << " characters and must differ from the current one" << Qt::endl;
        return BadArguments;
    }
    StoreFailure failure;
    // A missing folder is recorded first, and the lock and rekey are then skipped by the
    // short-circuit below.
    if (!QFileInfo(home).isDir())
        failure = {StoreProblem::FolderMissing, home, QString()};
    ProgramFolderLock lock(home);
    if (failure.failed() || !lock.acquire(kCommandLockWaitMs, &failure) ||
        !rekeyProgramFolder(home, newKey, &failure)) {
        io.err << failureText(failure) << Qt::endl;
        return Refused;
    }
    io.out << "the databases of " << home << " now use the new key" << Qt::endl;
    // A warning on the error stream after success; the exit code stays Ok.
    if (!qEnvironmentVariableIsEmpty("KELVANE_DB_KEY"))
        io.err << "KELVANE_DB_KEY is set and overrides the stored key: set it to the new key"
               << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
