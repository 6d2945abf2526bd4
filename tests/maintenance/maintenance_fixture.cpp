/*
 * Helpers for the maintenance tests: a demo program folder built through the command-line program,
 * a ZIP writer for hand-made archives, a content fingerprint of a folder, and a query for a single
 * value. DemoShop keeps its temporary directory as a member, so home and the config folder named
 * in env exist only as long as the object does.
 */
#include "maintenance_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

#include "frame/database.h"
#include "frame/program_folder.h"
#include "test_support.h"

namespace kelvane::test {

// dir is declared first, so it exists before home and env are built from its paths;
// XDG_CONFIG_HOME puts the command's settings into the same temporary directory, and made is true
// only on exit code 0.
DemoShop::DemoShop(int loans)
    : home(asFolderPath(dir.filePath(QStringLiteral("shop")))),
      env({QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))}) {
    made = runCli({QStringLiteral("demo"), QStringLiteral("--home"), home,
                   QStringLiteral("--loans"), QString::number(loans)},
                  nullptr, nullptr, env) == 0;
}

bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const ZipEntry& e : entries) {
        // The last argument 0 tells libzip not to free the buffer; entries keep owning the bytes,
        // which are read when zip_close runs below.
        zip_source_t* src =
            zip_source_buffer(zip, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        // ZIP_FL_OVERWRITE replaces an earlier entry of the same name, so for a duplicate name the
        // last data wins.
        const zip_int64_t index = zip_file_add(zip, e.name.constData(), src, ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A failed add does not take over the source, so the source is freed here and the
            // unfinished archive is discarded without being written.
            zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        // 0120777 is the Unix mode of a symbolic link with all permission bits set; ZIP keeps it
        // in the upper 16 bits of the external attributes.
        if (e.link)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(0120777) << 16);
    }
    // Nothing reaches the disk before zip_close, so its failure is the archive's failure.
    return zip_close(zip) == 0;
}

QMap<QString, QByteArray> folderFingerprint(const QString& folder) {
    QMap<QString, QByteArray> prints;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Matched by prefix on the path relative to the root, so the skip applies only at the top
        // level.
        if (relative.startsWith(QLatin1String("ZYDB.lck")))
            continue;
        QFile f(path);
        // Left unchecked: readAll on a file that did not open gives empty bytes, which still get a
        // hash.
        f.open(QIODevice::ReadOnly);
        prints.insert(relative, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return prints;
}

QString firstValue(const QString& databasePath, const QByteArray& key, const QString& sql) {
    Database db;
    QueryResult r;
    // Opening only an existing file, a failed query and an empty result all end in an empty
    // string.
    if (!db.open(databasePath, key, Database::OpenMode::ExistingOnly) || !db.select(sql, {}, r) ||
        r.rows.isEmpty())
        return QString();
    return r.rows.first().value(0).toString();
}

}  // namespace kelvane::test
