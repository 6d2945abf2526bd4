/*
 * Turns a template ID and placeholder values into a filled document. It checks that DB/<ID>.docx
 * exists, writes the values to the exchange file and restricts that file, then leaves the filling
 * to fillDocx.
 */
#include "templates/document_generation.h"

#include <QFileInfo>

#include "frame/durable_files.h"
#include "frame/gbk_text_file.h"
#include "frame/program_folder.h"
#include "templates/contract_templates.h"
#include "templates/docx_filling.h"

namespace kelvane {

bool generateDocument(qint64 templateId, const QString& outputPath, const PlaceholderList& list,
                      QString* error) {
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const QString source = templateFilePath(templateId);
    if (!QFileInfo::exists(source))
        return fail(QStringLiteral("选定文书类型的模板文件尚未创建！"));
    // The exchange file is written only after the template document is found, so a missing
    // template leaves the exchange file as it was.
    const QString exchange = ProgramPath(QStringLiteral("tmpInfo.txt"));
    if (!writeGbkTextFile(exchange, placeholderListText(list)))
        return fail(QStringLiteral(
            "创建数据交换文件失败，如果是Win7家庭版本或Win8，请点鼠标右键以管理员身份运行程序！"));
    // It names people and their identity numbers: for the operator's eyes only.
    makePrivateFile(exchange);
    return fillDocx(source, outputPath, list, error);
}

}  // namespace kelvane
