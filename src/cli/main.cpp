/*
 * Entry point of the command-line tool. It looks up the first argument in the kCommands table and
 * passes that command the remaining arguments, with streams on stdout and stderr. Only the print
 * command gets a QGuiApplication, using the offscreen platform unless QT_QPA_PLATFORM is already
 * set; every other command runs on a QCoreApplication. An empty argument list or an unknown
 * command prints each entry's usage line and exits with the bad-arguments code.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/capitals_command.h"
#include "cli/cli_args.h"
#include "cli/contract_command.h"
#include "cli/demo_command.h"
#include "cli/import_command.h"
#include "cli/init_command.h"
#include "cli/interest_command.h"
#include "cli/maintenance_commands.h"
#include "cli/overdue_command.h"
#include "cli/print_command.h"
#include "cli/register_command.h"
#include "cli/rekey_command.h"
#include "cli/schedule_command.h"
#include "cli/sign_update_command.h"
#include "cli/statistics_command.h"

namespace {

using Command = int (*)(const QStringList&, kelvane::cli::Io);

// One row of the dispatch table: the word matched exactly against the first argument, its handler,
// and the line usage() lists for it.
struct Entry {
    const char* name;
    Command run;
    const char* usage;
};

// The general usage lists commands in this order. Lookup takes the first entry whose name matches,
// so a second entry with the same name would never run.
const Entry kCommands[] = {
    {"init", kelvane::cli::runInit, "init --home DIR"},
    {"demo", kelvane::cli::runDemo, "demo --home DIR --loans N [--seed S] [--today D]"},
    {"capitals", kelvane::cli::runCapitals, "capitals [--document] AMOUNT"},
    {"interest", kelvane::cli::runInterest,
     "interest --unit U --principal P --start D --end D --rate R [--basis 0/1/2] [--total T] "
     "[--month-rule 0/1] [--step-days N] [--line-editor]"},
    {"schedule", kelvane::cli::runSchedule,
     "schedule --method M --start D --end D --amount A --unit U --rate R [--count N] "
     "[--period-unit U] [--basis B] [--first-day] [--month-rule 0/1] [--step-days N]"},
    {"financing-schedule", kelvane::cli::runFinancingSchedule,
     "financing-schedule --method M --start D --end D --amount A --unit U --rate R [--count N] "
     "[--period-unit U] [--first-day] [--month-rule 0/1] [--step-days N] [--settlement-day D]"},
    {"register", kelvane::cli::runRegister, "register --home DIR [--format csv|json]"},
    {"financing-register", kelvane::cli::runFinancingRegister,
     "financing-register --home DIR [--format csv|json]"},
    {"statistics", kelvane::cli::runStatistics,
     "statistics --home DIR --report loan-daily|financing-daily|fund-daily|profit|commission "
     "(--date D | --from D --to D) [--handler TEXT] [--project TEXT] "
     "[--method interest|principal] [--format csv|json]"},
    {"contract", kelvane::cli::runContract,
     "contract --home DIR --loan BILLID --template ID --out FILE.docx"},
    {"overdue", kelvane::cli::runOverdue, "overdue --home DIR [--today yyyy-MM-dd]"},
    {"print", kelvane::cli::runPrint,
     "print --home DIR (--loan BILLID --form contract|receipt|receipt-preprinted|voucher|schedule "
     "| --financing BILLID --form list|list-days|receipt|receipt-preprinted) --pdf FILE.pdf"},
    {"rekey", kelvane::cli::runRekey,
     "rekey --home DIR (new key from KELVANE_NEW_DB_KEY or the first line of standard input)"},
    {"backup", kelvane::cli::runBackup, "backup --home DIR [--to FILE]"},
    {"restore", kelvane::cli::runRestore, "restore --home DIR FILE"},
    {"check", kelvane::cli::runCheck, "check --home DIR"},
    {"import", kelvane::cli::runImport,
     "import --home DIR --kind borrowers|lenders FILE [--sheet N] [--class CODE] "
     "[--map label=column ...]"},
    {"sign-update", kelvane::cli::runSignUpdate, "sign-update (--key FILE DIR | --new-key FILE)"},
};

int usage(QTextStream& err) {
    err << "usage: kelvane-cli COMMAND [OPTIONS]\ncommands:\n";
    for (const Entry& e : kCommands)
        err << "  " << e.usage << "\n";
    // Flushed explicitly, since no Qt::endl ends this text.
    err.flush();
    return kelvane::cli::BadArguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Printed forms lay out text, which needs the fonts of a GUI application;
    // no window is shown, so no display is needed either.
    const bool printing = argc > 1 && std::strcmp(argv[1], "print") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The base-class pointer owns either kind of application for the whole run of the command.
    std::unique_ptr<QCoreApplication> app = printing
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    // Set before any command runs, so every command sees the same organization and application
    // names.
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path; takeFirst below then removes the command word, so each
    // handler sees only its own options and positionals.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usage(err);
    const QString name = arguments.takeFirst();
    for (const Entry& e : kCommands) {
        if (name == QLatin1String(e.name))
            return e.run(arguments, {out, err});
    }
    // A name matching no entry prints the general usage and returns its bad-arguments code.
    return usage(err);
}
