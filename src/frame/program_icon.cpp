#include "frame/program_icon.h"

#include <QFileInfo>
#include <QImageReader>

#include "frame/compiled_resources.h"
#include "frame/program_folder.h"

namespace kelvane {

QIcon programIcon() {
    const QString own = ProgramPath(QStringLiteral("DB/Act.ico"));
    // A damaged file counts as none: the tray must always have a picture.
    if (QFileInfo::exists(own) && QImageReader(own).canRead())
        return QIcon(own);
    ensureShippedResources();
    QIcon icon;
    // Two drawn sizes: the small one stays crisp in the tray and title bars.
    icon.addFile(QStringLiteral(":/icons/kelvane-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/kelvane-256.png"), QSize(256, 256));
    return icon;
}

}  // namespace kelvane
