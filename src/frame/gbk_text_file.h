#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvane {

// The system's own text files (templates, update lists, SQL scripts) are GBK with
// CR LF line ends. In memory their text uses "\n" line ends.

// GBK bytes to text; CR LF and lone CR become "\n". nullopt when the bytes are not GBK.
std::optional<QString> decodeGbkText(const QByteArray& bytes);
// Text to GBK bytes with CR LF line ends; nullopt when a character has no GBK code.
std::optional<QByteArray> encodeGbkText(const QString& text);

// Reads a whole file; nullopt when it cannot be read or is not GBK.
std::optional<QString> readGbkTextFile(const QString& path);
// Writes (replaces) a whole file; false when it cannot be written or the text
// holds a character GBK cannot represent (the file is then left as it was).
bool writeGbkTextFile(const QString& path, const QString& text);

}  // namespace kelvane
