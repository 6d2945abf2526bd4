/*
 * Runs the import command. It first pulls the repeatable --map pairs out of the arguments and
 * parses the rest, then opens the workbook and reads the chosen sheet. It builds a column mapping
 * from the sheet's titles, with the --map pairs applied on top, and only then locks the program
 * folder and opens its data module. planImport checks every row against the database before
 * storeImport writes any, so a refusal from the plan stores nothing. Once a plan has no refusal,
 * the JSON summary is always printed, and the exit code then tells whether anything was stored.
 */
#include "cli/import_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "exchange/spreadsheet_import.h"
#include "frame/data_module.h"
#include "frame/folder_lock.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"

namespace kelvane::cli {

namespace {

// Shared by badArguments and by the option reader's report, so every argument error ends with the
// same usage text.
const char* const kUsage =
    "usage: kelvane-cli import --home DIR --kind borrowers|lenders FILE [--sheet N] "
    "[--class CODE] [--map label=column ...]";

// Prints the reason on its own line, if there is one, then the usage, and returns the
// bad-arguments code; an empty reason prints the usage alone.
int badArguments(Io io, const QString& why) {
    io.err << (why.isEmpty() ? QString() : why + u'\n') << kUsage << Qt::endl;
    return BadArguments;
}

// Prints only the reason, with no usage, for input that parsed but cannot be carried out; returns
// the refused code.
int refuse(Io io, const QString& why) {
    io.err << why << Qt::endl;
    return Refused;
}

}  // namespace

int runImport(const QStringList& arguments, Io io) {
    // --map may repeat, which the option parser does not allow: take them first.
    QStringList rest;
    // Keeps the label=column strings in the order given; each one later assigns mapping[field], so
    // a later --map for the same field replaces an earlier one.
    QStringList maps;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--map")) {
            // A --map in last place, with no value after it, is rejected rather than silently
            // dropped.
            if (i + 1 >= arguments.size())
                return badArguments(io, QStringLiteral("--map needs label=column"));
            // The value is consumed here, so it never reaches parseArgs even when it starts with
            // dashes.
            maps << arguments.at(++i);
        } else {
            rest << arguments.at(i);
        }
    }
    QString error;
    const auto args = parseArgs(rest, {},
                                {QStringLiteral("home"), QStringLiteral("kind"),
                                 QStringLiteral("sheet"), QStringLiteral("class")},
                                &error);
    if (!args)
        return badArguments(io, error);
    const QString kindName = args->value(QStringLiteral("kind"));
    // Any of these (no home, other than exactly one FILE, or a kind other than borrowers or
    // lenders) prints the usage alone, with no reason line.
    if (homeOf(*args).isEmpty() || args->positionals.size() != 1 ||
        (kindName != QLatin1String("borrowers") && kindName != QLatin1String("lenders")))
        return badArguments(io, QString());
    const ImportKind kind =
        kindName == QLatin1String("lenders") ? ImportKind::Lenders : ImportKind::Borrowers;
    if (kind == ImportKind::Lenders && !args->has(QStringLiteral("class")))
        return badArguments(io, QStringLiteral("lenders are filed under a class: --class CODE"));
    OptionReader read(*args);
    // The sheet number is 1-based for the user, from 1 to 65535 with a default of 1; it is turned
    // 0-based when the sheet is read and named.
    const int sheetNumber = read.integer(QStringLiteral("sheet"), 1, 65535, 1);
    if (!read.ok())
        return read.report(io.err, kUsage);

    WorkbookReader workbook;
    if (!workbook.open(args->positionals.first()))
        return refuse(io, QStringLiteral("确认选择的数据文件是正确的数据文件！") +
                              workbookProblemText(workbook.problem()));
    // Checked here so readSheet is never asked for an index that is not there; for example --sheet
    // 3 on a two-sheet workbook is refused at this point.
    if (sheetNumber > workbook.sheetNames().size())
        return refuse(io, workbookProblemText(WorkbookProblem::SheetMissing));
    const std::optional<SheetTable> sheet = workbook.readSheet(sheetNumber - 1);
    if (!sheet)
        return refuse(
            io, QStringLiteral("读取数据表发生错误！") + workbookProblemText(workbook.problem()));

    const QStringList titles = sheetTitles(*sheet);
    ColumnMapping mapping;
    // Columns are matched by title first; the --map pairs below only change the fields they name.
    mapByTitles(kind, titles, mapping);
    const QList<ImportField>& fields = importFields(kind);
    for (const QString& map : maps) {
        const qsizetype eq = map.indexOf(u'=');
        int field = -1;
        // eq > 0 needs a non-empty label before '='. With no '=' (eq is -1) or a leading '=', the
        // loop does not run, field stays -1, and the unknown-field error follows.
        for (int f = 0; eq > 0 && f < fields.size(); ++f) {
            if (fields.at(f).label == map.left(eq))
                field = f;
        }
        if (field < 0)
            return badArguments(io, QStringLiteral("unknown field in --map %1").arg(map));
        // For a pair like label= the column name is empty, so the field is set to -1 and loses any
        // column the titles gave it.
        const QString columnName = map.mid(eq + 1);
        const int column = columnName.isEmpty() ? -1 : columnNamed(titles, columnName);
        if (!columnName.isEmpty() && column < 0)
            return refuse(io, QStringLiteral("工作表中没有列“%1”").arg(columnName));
        mapping[field] = column;
    }

    // The folder is locked and opened only after the workbook and mapping have passed, so argument
    // and file errors never touch the folder.
    const QString home = asFolderPath(homeOf(*args));
    ProgramFolderLock lock(home);
    StoreFailure failure;
    // The check short-circuits, so DataModuleCreate runs only while the lock is held; both steps
    // report into the same failure.
    if (!lock.acquire(kCommandLockWaitMs, &failure) || !DM().DataModuleCreate(home, &failure))
        return refuse(io, failureText(failure));
    // Records the open folder in process state before planning and storing use the database.
    state().programFolder = home;

    ImportPlan plan =
        planImport(DM().db(), kind, *sheet, mapping, args->value(QStringLiteral("class")));
    if (!plan.refusal.isEmpty())
        return refuse(io, plan.refusal);
    QJsonArray rejected;
    for (const RejectedRow& r : plan.rejected)
        rejected.append(
            QJsonObject{{QStringLiteral("row"), r.row}, {QStringLiteral("reason"), r.reason}});
    ImportOutcome outcome;
    // Without any valid record storeImport is not called, and outcome keeps its default values for
    // the summary.
    if (plan.recordCount() > 0)
        outcome = storeImport(DM().db(), plan);
    const QJsonObject out{{QStringLiteral("kind"), kindName},
                          {QStringLiteral("sheet"), workbook.sheetNames().at(sheetNumber - 1)},
                          {QStringLiteral("imported"), outcome.imported},
                          {QStringLiteral("emptyRows"), plan.emptyRows},
                          {QStringLiteral("rejected"), rejected}};
    // The summary goes out before the exit code is decided, so a caller reading standard output
    // still gets the rejected rows when the command is refused.
    io.out << QJsonDocument(out).toJson(QJsonDocument::Compact) << Qt::endl;
    // Every row was empty or rejected; this is refused after the summary has been printed.
    if (plan.recordCount() == 0)
        return refuse(io, QStringLiteral("没有可以导入的数据行！"));
    if (!outcome.stored)
        return refuse(io, QStringLiteral("存储数据发生错误！") + u' ' + outcome.error);
    return Ok;
}

}  // namespace kelvane::cli
