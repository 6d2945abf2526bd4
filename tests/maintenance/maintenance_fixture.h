#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kelvane::test {

// One entry of a hand-made ZIP archive.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool link = false;  // stored as a Unix symbolic link to `data`
};

// A program folder filled by the demo in a temporary directory, with settings
// of its own for the commands run on it.
struct DemoShop {
    QTemporaryDir dir;
    QString home;  // with a trailing '/'
    QStringList env;
    bool made = false;

    explicit DemoShop(int loans);
};

// Writes a ZIP archive of the given entries; false when libzip refuses.
bool writeZip(const QString& path, const QList<ZipEntry>& entries);

// SHA-256 of every file below folder by relative path (the writer lock left out):
// equal fingerprints mean nothing in the folder changed.
QMap<QString, QByteArray> folderFingerprint(const QString& folder);

// The first column of the first row, as text; empty on any failure.
QString firstValue(const QString& databasePath, const QByteArray& key, const QString& sql);

}  // namespace kelvane::test
