/*
 * Finds, loads and saves the reminder and IOU templates as GBK text files in the program folder.
 * Loading falls back to a built-in reminder or to empty text, and saving reports success as a
 * bool.
 */
#include "frame/message_templates.h"

#include <QFileInfo>

#include "frame/gbk_text_file.h"
#include "frame/program_folder.h"

namespace kelvane {

QString smsTemplatePath() {
    return ProgramPath(QStringLiteral("DB/CKSMS.TXT"));
}

QString iouTemplatePath() {
    return ProgramPath(QStringLiteral("DB/JTModel1.TXT"));
}

QString defaultSmsTemplate() {
    return QStringLiteral(
        "尊敬的[顾客名称]顾客，您在[约定日期]有一笔贷款需\n"
        "要归还，归还金额为[还贷金额]，请及时归还以免影响\n"
        "您的信用等级。");
}

QString loadSmsTemplate() {
    const QString path = smsTemplatePath();
    // Only a missing file gives the default reminder. A file that exists but cannot be read gives
    // empty text, just as an empty file does.
    if (!QFileInfo::exists(path))
        return defaultSmsTemplate();
    return readGbkTextFile(path).value_or(QString());
}

QString loadIouTemplate() {
    return readGbkTextFile(iouTemplatePath()).value_or(QString());
}

bool saveSmsTemplate(const QString& text) {
    return writeGbkTextFile(smsTemplatePath(), text);
}

bool saveIouTemplate(const QString& text) {
    return writeGbkTextFile(iouTemplatePath(), text);
}

}  // namespace kelvane
