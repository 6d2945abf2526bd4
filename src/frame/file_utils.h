#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvane {

// Extension of a file as attachments record it: the name without its folder,
// with everything up to and including the first "." removed, three times over
// ("a.b.c.jpg" -> "jpg"); a name without "." is returned whole.
QString FileExtOf(const QString& path);

// The whole content of a file; nullopt when it cannot be read.
std::optional<QByteArray> readFileBytes(const QString& path);

// Copies a file byte for byte, replacing the target. The target is replaced only
// once the copy is complete, so a failed copy leaves it as it was.
bool copyFileOverwriting(const QString& source, const QString& target);

// Converts a bitmap (any picture format Qt reads) into a JPEG file; false on any error.
bool convertBitmapToJpeg(const QString& bitmapPath, const QString& jpegPath);

}  // namespace kelvane
