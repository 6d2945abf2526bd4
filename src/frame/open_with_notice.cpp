/*
 * Both helpers first try the desktop's default program for the target. Only when that fails do
 * they show a warning giving the file path, with native separators, or the web address. The return
 * value tells whether anything was opened.
 */
#include "frame/open_with_notice.h"

#include <QDir>

#include "frame/desktop.h"
#include "frame/prompt_service.h"

namespace kelvane {

bool openSpreadsheetOrSayWhere(QWidget* parent, const QString& path) {
    if (openWithDefaultProgram(path))
        return true;
    prompts().message(parent,
                      QStringLiteral("表格文件已保存：\n%1\n\n本机没有能打开它的表格程序（如 "
                                     "Excel、WPS 表格或 LibreOffice），请用表格程序打开这个文件。")
                          .arg(QDir::toNativeSeparators(path)),
                      PromptService::Icon::Warning);
    // Still false after the notice, so the caller knows the file was not opened.
    return false;
}

bool openHelpPageOrSayWhere(QWidget* parent, const QString& address) {
    if (openWithDefaultProgram(address))
        return true;
    prompts().message(
        parent,
        QStringLiteral("本机没有能打开网页的浏览器，请在浏览器中打开以下地址查看帮助："
                       "\n%1")
            .arg(address),
        PromptService::Icon::Warning);
    return false;
}

}  // namespace kelvane
