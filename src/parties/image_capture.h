#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

// Identity documents straight from a scanner or camera, through SANE.

struct ImageSource {
    QString name;   // SANE device name, "test:0"
    QString label;  // vendor and model as the operator knows them
};

// The image sources SANE finds; empty with the reason when there is none.
QList<ImageSource> imageSources(QString* error = nullptr);

// One image from the source, in colour at 150 dpi where the source offers
// them; nullopt with the reason on failure.
std::optional<QImage> captureImage(const QString& sourceName, QString* error = nullptr);

// The attachment name of a scan: "证件" + the time as "yyyyMMddHHmmss" + ".JPG".
QString scanFileName(const QDateTime& now);

// Writes the image as JPEG into DB/ under scanFileName(now); the file name, or
// empty when it could not be written.
QString storeScan(const QImage& image, const QDateTime& now);

}  // namespace kelvane
