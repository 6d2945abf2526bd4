#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

// The parts of an Office Open XML word-processing document (.docx), read whole
// into memory so that some can be changed and the package written anew.
struct DocxPackage {
    struct Part {
        QString name;  // path inside the archive, "word/document.xml"
        QByteArray data;
    };
    QList<Part> parts;  // in archive order

    // The parts whose text a reader sees: the body, headers, footers and notes.
    static bool isTextPart(const QString& name);
};

// The message for a file that is not a word-processing document.
QString notADocxMessage(const QString& path);

// Reads a .docx; nullopt with notADocxMessage when the file cannot be read, is
// not a ZIP archive or lacks the document body.
std::optional<DocxPackage> readDocx(const QString& path, QString* error = nullptr);

// Writes the package to `path` in one step: a reader sees the old file or the
// whole new one, and a failure leaves the old one in place.
bool writeDocx(const DocxPackage& package, const QString& path, QString* error = nullptr);

// True when the file is a .docx that readDocx accepts and whose text parts are
// well-formed XML.
bool isValidDocx(const QString& path);

}  // namespace kelvane
