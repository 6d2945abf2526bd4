#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

class Database;

// A second connection to the data module's database, for reading in a worker
// thread while the window's thread keeps the first one. Taken on the window's
// thread, opened in the worker; the connection refuses every write.
struct ReadingConnection {
    QString path;
    QByteArray key;

    // The data module's database; an empty path when it is not open.
    static ReadingConnection ofDataModule();
    // False, with the reason, when the connection cannot be opened.
    bool open(Database& db, QString* error = nullptr) const;
};

}  // namespace kelvane
