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
        zip_error_init_with_code(&e, code);
        *error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return false;
}

bool ZipFile::close(QString* error) {
    if (zip_close(zip_) == 0) {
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

}  // namespace kelvane
