/*
 * Splits SQL script text into batches at GO lines, and runs a GBK-encoded script file through the
 * database one batch at a time.
 */
#include "updater/sql_script_runner.h"

#include "frame/database.h"
#include "frame/gbk_text_file.h"

namespace kelvane {

QStringList scriptBatches(const QString& text) {
    QStringList lines = text.split(u'\n');
    // A line end closes its line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList batches;
    QString batch;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().toUpper() == QLatin1String("GO")) {
            batches << batch;
            batch.clear();
            continue;
        }
        batch += line + QStringLiteral("\r\n");
        // The last line closes the final batch only when that batch has content. For example,
        // "a\nGO\n" gives the lines "a" and "GO" and a single batch "a\r\n", with nothing after
        // it.
        if (i == lines.size() - 1 && !batch.trimmed().isEmpty())
            batches << batch;
    }
    return batches;
}

void RunSQLScript(Database& db, const QString& scriptPath) {
    const std::optional<QString> text = readGbkTextFile(scriptPath);
    if (!text)
        return;
    // No batch's result is checked, so every batch runs whatever the earlier ones did.
    for (const QString& batch : scriptBatches(*text))
        db.execScript(batch);
}

}  // namespace kelvane
