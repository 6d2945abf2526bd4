#include "frame/chinese_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelvane {

void useChineseTexts() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Lives as long as the application that uses it.
    static QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

}  // namespace kelvane
