/*
 * Wraps a libzip archive handle so that an archive never closed successfully is discarded rather
 * than written, and reads single entries whole into memory. Failures come back as local-8-bit
 * texts built from libzip's own messages.
 */
#include "maintenance/zip_file.h"

#include <QFile>

namespace kelvane {

ZipFile::~ZipFile() {
    if (zip_)
        zip_discard(zip_);
}

bool ZipFile::open(const QString& path, int flags, QString* error) {
    int code = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (zip_)
        return true;
    if (error) {
        zip_error_t e;
        // zip_open reports failure only as a code, so a temporary zip_error_t turns it into a
        // message.
        zip_error_init_with_code(&e, code);
        *error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return false;
}

bool ZipFile::close(QString* error) {
    if (zip_close(zip_) == 0) {
        // The handle is cleared only on success, so the destructor does not discard an archive
        // already written. After a failure it stays for lastError().
        zip_ = nullptr;
        return true;
    }
    if (error)
        *error = lastError();
    return false;
}

QString ZipFile::lastError() const {
    return zip_ ? QString::fromLocal8Bit(zip_strerror(zip_)) : QString();
}

bool readZipEntry(zip_t* archive, zip_uint64_t index, QByteArray& data, qint64 maxSize) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known up front: it sizes the buffer and is checked against maxSize before
    // the entry is opened.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return false;
    if (maxSize >= 0 && stat.size > zip_uint64_t(maxSize))
        return false;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    data.resize(qsizetype(stat.size));
    const zip_int64_t n = stat.size ? zip_fread(file, data.data(), stat.size) : 0;
    zip_fclose(file);
    // A short read counts as failure.
    return n == zip_int64_t(stat.size);
}

}  // namespace kelvane
