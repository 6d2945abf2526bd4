/*
 * File helpers: an extension rule for attachment names, whole-file reads, a copy that replaces its
 * target only on success, and a picture-to-JPEG conversion through QImage.
 */
#include "frame/file_utils.h"

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QSaveFile>

namespace kelvane {

QString FileExtOf(const QString& path) {
    // With no separator both searches give -1, so slash + 1 is 0 and the whole name is kept.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(slash + 1);
    // At most three leading parts are cut: "a.b.c.d.jpg" gives "d.jpg", "a.jpg" gives "jpg".
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = name.indexOf(u'.');
        if (dot < 0)
            break;
        name.remove(0, dot + 1);
    }
    return name;
}

std::optional<QByteArray> readFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool copyFileOverwriting(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit; cancelWriting
    // discards it.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    // The target changes only here, and commit reports whether the replacement succeeded.
    return out.commit();
}

bool convertBitmapToJpeg(const QString& bitmapPath, const QString& jpegPath) {
    QImage image;
    if (!image.load(bitmapPath))
        return false;
    return image.save(jpegPath, "JPG");
}

}  // namespace kelvane
