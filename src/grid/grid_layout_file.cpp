/*
 * Saves and loads a grid's column widths as text lines of field, TAB and width. The reader keeps
 * only lines that name one of the grid's current fields, in the file's order.
 */
#include "grid/grid_layout_file.h"

#include <QFile>
#include <QStringList>

namespace kelvane {

bool writeColumnWidths(const QString& path, const ColumnWidths& widths) {
    QFile f(path);
    // Truncate removes every old line, so a shorter list leaves nothing behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    for (const auto& [field, width] : widths)
        text += field.toUtf8() + '\t' + QByteArray::number(width) + "\r\n";
    // Success only when every byte was written.
    return f.write(text) == text.size();
}

ColumnWidths readColumnWidths(const QString& path, const QStringList& fields) {
    ColumnWidths out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Splitting on LF and then dropping a trailing CR accepts both CR LF and LF endings. The empty
    // piece after the final CR LF names no field and is skipped.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A line without a TAB is all name and no width.
        const int tab = int(line.indexOf('\t'));
        const QString name = QString::fromUtf8(tab < 0 ? line : line.left(tab));
        const auto match = std::find_if(fields.begin(), fields.end(), [&](const QString& field) {
            return field.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (match == fields.end())
            continue;
        bool ok = false;
        // A line without a TAB leaves ok false, so it ends the reading just as a bad number does.
        const int width = tab < 0 ? 0 : QString::fromUtf8(line.mid(tab + 1)).trimmed().toInt(&ok);
        if (!ok)
            break;
        // The grid's spelling of the field is kept, not the file's.
        out.append({*match, width});
    }
    return out;
}

}  // namespace kelvane
