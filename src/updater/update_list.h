#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

// The entries to apply and the version they bring.
struct UpdateSelection {
    // Entry texts (characters 11 onward of a line) in reverse file order, each once.
    QStringList entries;
    QString newVersion;
};

// Walks the list from the last line to the first: a line whose 10-character
// version is above currentVersion (plain character order) adds its entry unless
// already there; every line takes part in the highest version.
UpdateSelection selectUpdates(const QStringList& lines, const QString& currentVersion);

// One entry: "[" kind "]" local name TAB remote name.
struct UpdateEntry {
    QString kind;  // as written; downloads compare it in upper case, applying exactly
    QString localName;
    QString remoteName;
};

// nullopt for an entry that does not have that shape, or whose names would
// leave their folder (absolute, "..", a drive), which no update may do.
std::optional<UpdateEntry> parseUpdateEntry(const QString& entry);

// The list's lines, from the GBK file; nullopt when it cannot be read.
std::optional<QStringList> readUpdateList(const QString& path);

}  // namespace kelvane
