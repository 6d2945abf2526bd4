#pragma once

#include <QString>

class QWidget;

namespace kelvane {

// "证件扫描": lets the operator choose the image source when there are several,
// scans one image and stores it as a JPEG in DB/. The stored file's name, or
// empty after telling the operator why nothing was scanned.
QString scanIdentityDocument(QWidget* parent);

}  // namespace kelvane
