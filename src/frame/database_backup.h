#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

class Database;

// Copies an open database page by page into a new file with SQLite's online backup,
// encrypted with the given key (the source's own key, so the copy opens like the
// original). Refuses when the target exists; a failed copy leaves no file behind.
bool backupDatabase(Database& source, const QString& targetPath, const QByteArray& key,
                    QString* error = nullptr);

}  // namespace kelvane
