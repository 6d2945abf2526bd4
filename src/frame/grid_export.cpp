/*
 * Writes a grid to a freshly named spreadsheet in the program folder's DB folder and opens it.
 * Both entry points go through exportGrid. It refuses when the query never ran, writes the
 * workbook, then hands the file to openSpreadsheetOrSayWhere. Each failure is shown through the
 * prompt service and yields an empty path.
 */
#include "frame/grid_export.h"

#include <QDateTime>
#include <QFileInfo>

#include "frame/open_with_notice.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"

namespace kelvane {

namespace {

// A new file for every export; a second export within the same second gets a suffix.
QString newExportPath() {
    // The stamp has one-second resolution; the loop tries _2, _3 and so on until a name is unused.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    QString path = ProgramPath(QStringLiteral("DB/tmp%1.xlsx").arg(stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = ProgramPath(QStringLiteral("DB/tmp%1_%2.xlsx").arg(stamp).arg(n));
    return path;
}

QString exportGrid(QWidget* parent, const QString& title, const GridTable& grid, bool queried) {
    // Nothing is written when the grid's query never ran.
    if (!queried) {
        prompts().message(parent, QStringLiteral("查询过程没有执行，没有数据库可以发送！"),
                          PromptService::Icon::Warning);
        return QString();
    }
    const QString path = newExportPath();
    if (!writeGridWorkbook(path, title, grid)) {
        prompts().message(parent, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return QString();
    }
    openSpreadsheetOrSayWhere(parent, path);
    return path;
}

}  // namespace

QString ExportGridToExcel(QWidget* parent, const QString& title, const GridTable& grid,
                          bool queried) {
    return exportGrid(parent, title, grid, queried);
}

QString ExportGridToFile(QWidget* parent, const GridTable& grid, bool queried) {
    // An empty title gives the workbook no heading row, only column titles and rows.
    return exportGrid(parent, QString(), grid, queried);
}

}  // namespace kelvane
