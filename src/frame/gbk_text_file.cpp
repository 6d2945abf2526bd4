/*
 * Converts between GBK bytes with CR LF line ends and in-memory text with "\n" line ends, and
 * reads or writes whole files that way. Reading decodes first and then normalises line ends.
 * Writing normalises and then encodes, and opens the QSaveFile only after encoding succeeded.
 */
#include "frame/gbk_text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kelvane {

std::optional<QString> decodeGbkText(const QByteArray& bytes) {
    // Stateless: every call stands alone. The decoder is invalid when GBK is not available to Qt.
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.isValid() || decoder.hasError())
        return std::nullopt;
    // CR LF is replaced first so its CR does not become a second newline: "a\r\nb" gives "a\nb",
    // not "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::optional<QByteArray> encodeGbkText(const QString& text) {
    QString crlf = text;
    // Existing CR LF pairs are collapsed first so they do not become CR CR LF.
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(crlf);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<QString> readGbkTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeGbkText(file.readAll());
}

bool writeGbkTextFile(const QString& path, const QString& text) {
    const std::optional<QByteArray> bytes = encodeGbkText(text);
    if (!bytes)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, leaving the target untouched.
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace kelvane
