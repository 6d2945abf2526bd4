#pragma once

#include <QString>

namespace kelvane {

// The two text templates edited in the parameters dialog, kept as GBK text files
// of the program folder: the collection reminder message (DB/CKSMS.TXT) and the
// financing IOU text (DB/JTModel1.TXT).

// Longest text either template may hold, in characters.
inline constexpr int kTemplateMaxLength = 280;

QString smsTemplatePath();
QString iouTemplatePath();

// The reminder text shown while DB/CKSMS.TXT does not exist.
QString defaultSmsTemplate();

// The reminder text: the file's text, or the default when there is no file.
QString loadSmsTemplate();
// The IOU text: the file's text, or empty when there is no file.
QString loadIouTemplate();

// Write (replace) a template file; false on any error.
bool saveSmsTemplate(const QString& text);
bool saveIouTemplate(const QString& text);

}  // namespace kelvane
