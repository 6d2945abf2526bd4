#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

namespace kelvane {

// An open ZIP archive that is discarded (never half-written) unless closed.
class ZipFile {
  public:
    ZipFile() = default;
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // flags of zip_open (ZIP_RDONLY, ZIP_CREATE | ZIP_TRUNCATE …); false with a
    // message in *error when it cannot be opened.
    bool open(const QString& path, int flags, QString* error);
    // Writes the archive (libzip writes a temporary file and renames it over the
    // target, so the target is either the old file or the whole new one).
    bool close(QString* error);
    zip_t* handle() const { return zip_; }
    QString lastError() const;

  private:
    zip_t* zip_ = nullptr;
};

// Reads one entry of an open archive whole; false on any libzip failure or when
// the entry holds more than maxSize bytes (a negative maxSize sets no bound).
bool readZipEntry(zip_t* archive, zip_uint64_t index, QByteArray& data, qint64 maxSize = -1);

}  // namespace kelvane
