/*
 * Reads the update list and picks what to apply. Each line is a 10-character version followed by
 * an entry "[kind]local TAB remote", and the selection keeps entries whose version is above the
 * installed one.
 */
#include "updater/update_list.h"

#include "frame/gbk_text_file.h"
#include "frame/program_folder.h"

namespace kelvane {

namespace {

// Versions compare as plain strings, so they order correctly only at one fixed width: "0000000009"
// < "0000000010", but "9" > "10".
constexpr qsizetype kVersionLength = 10;

}  // namespace

UpdateSelection selectUpdates(const QStringList& lines, const QString& currentVersion) {
    UpdateSelection s;
    // Starting at the current version leaves newVersion unchanged when no line is higher.
    s.newVersion = currentVersion;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString version = lines.at(i).left(kVersionLength);
        const QString entry = lines.at(i).mid(kVersionLength);
        if (version > currentVersion && !s.entries.contains(entry))
            s.entries << entry;
        if (version > s.newVersion)
            s.newVersion = version;
    }
    return s;
}

std::optional<UpdateEntry> parseUpdateEntry(const QString& entry) {
    const qsizetype close = entry.indexOf(u']');
    const qsizetype tab = entry.indexOf(u'\t');
    // tab < close also rejects a missing tab (-1). For example, "[SQL]a.sql\tb.sql" gives close 4
    // and tab 10, so kind is "SQL", local is "a.sql" and remote is "b.sql".
    if (!entry.startsWith(u'[') || close < 0 || tab < close)
        return std::nullopt;
    UpdateEntry e{entry.mid(1, close - 1), entry.mid(close + 1, tab - close - 1),
                  entry.mid(tab + 1)};
    if (!isPathInsideFolder(e.localName) || !isPathInsideFolder(e.remoteName))
        return std::nullopt;
    return e;
}

std::optional<QStringList> readUpdateList(const QString& path) {
    const std::optional<QString> text = readGbkTextFile(path);
    if (!text)
        return std::nullopt;
    QStringList lines = text->split(u'\n');
    // Without this, a trailing newline would add an empty last line with an empty version and
    // entry.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace kelvane
