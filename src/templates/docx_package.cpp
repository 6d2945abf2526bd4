/*
 * Moves a .docx between disk and memory as a list of named ZIP entries. readDocx loads every
 * entry, directories included, in archive order and refuses an archive without the body part.
 * writeDocx builds a new archive beside the target from those entries and then moves it into
 * place. isValidDocx reads the file and then parses its text parts as XML. Callers change Part
 * data between a read and a write; entries are never renamed or reordered on the way.
 */
#include "templates/docx_package.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <zip.h>
#include <pugixml.hpp>

#include "frame/durable_files.h"
#include "maintenance/zip_file.h"

namespace kelvane {

namespace {

// Compared exactly, unlike isTextPart's case-insensitive pattern, so a body stored as
// "Word/document.xml" is refused.
const QString kBody = QStringLiteral("word/document.xml");

}  // namespace

bool DocxPackage::isTextPart(const QString& name) {
    // Compiled once, on first call. The number after header or footer is optional, so
    // "word/header.xml" and "word/footer12.xml" match, while "word/styles.xml" does not.
    static const QRegularExpression pattern(
        QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString notADocxMessage(const QString& path) {
    return QStringLiteral("文件“%1”不是有效的Word文档(.docx)！").arg(QFileInfo(path).fileName());
}

std::optional<DocxPackage> readDocx(const QString& path, QString* error) {
    const auto refuse = [&]() -> std::optional<DocxPackage> {
        if (error)
            *error = notADocxMessage(path);
        return std::nullopt;
    };
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return refuse();
    DocxPackage package;
    bool ok = true;
    bool hasBody = false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The loop stops at the first entry that cannot be read. That entry is still appended, but the
    // whole package is then refused.
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        DocxPackage::Part part;
        part.name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        ok = readZipEntry(archive, zip_uint64_t(i), part.data);
        hasBody = hasBody || part.name == kBody;
        package.parts.append(std::move(part));
    }
    zip_discard(archive);
    if (!ok || !hasBody)
        return refuse();
    return package;
}

bool writeDocx(const DocxPackage& package, const QString& path, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Built beside the target so that the final rename stays on one file system.
    const QString temporary = path + QStringLiteral(".") +
                              QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part");
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return fail(QStringLiteral("无法创建文件：") + path);
    for (const DocxPackage::Part& part : package.parts) {
        const QByteArray name = part.name.toUtf8();
        zip_int64_t index = -1;
        // Names ending in "/" become directory entries; every other part becomes a file entry
        // holding its bytes.
        if (name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source points at part.data without taking ownership (last argument 0). libzip
            // reads it only in zip_close, while package is still alive.
            zip_source_t* source = zip_source_buffer(archive, part.data.constData(),
                                                     zip_uint64_t(part.data.size()), 0);
            if (source) {
                index = zip_file_add(archive, name.constData(), source,
                                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
                // A source the archive did not take over stays ours to free.
                if (index < 0)
                    zip_source_free(source);
            }
        }
        // One failed entry abandons the whole archive and its temporary file, so the target is
        // never touched.
        if (index < 0) {
            zip_discard(archive);
            QFile::remove(temporary);
            return fail(QStringLiteral("无法写入文件：") + path);
        }
    }
    // zip_close writes the archive. When it fails the handle stays open, hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入文件：") + path);
    }
    QString reason;
    // moveIntoPlace's own reason is dropped in favour of the message that names the target.
    if (!moveIntoPlace(temporary, path, &reason)) {
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入文件：") + path);
    }
    return true;
}

bool isValidDocx(const QString& path) {
    const auto package = readDocx(path);
    if (!package)
        return false;
    for (const DocxPackage::Part& part : package->parts) {
        if (!DocxPackage::isTextPart(part.name))
            continue;
        // Only text parts are parsed. Other parts only have to be readable from the archive.
        pugi::xml_document xml;
        if (!xml.load_buffer(part.data.constData(), size_t(part.data.size())))
            return false;
    }
    return true;
}

}  // namespace kelvane
