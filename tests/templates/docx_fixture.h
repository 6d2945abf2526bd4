/*
 * Builds in-memory word-processing packages for tests. docxWithBody wraps caller-supplied body XML
 * in a content-types list, a package relationship and word/document.xml. When a header is given,
 * it also adds word/header1.xml, that part's relationship and a section property that points at
 * it. paragraph builds the single-run paragraph markup that such a body is made of. Both return
 * values only, so callers write the package out themselves, for example with writeDocx.
 */
#pragma once

#include <QString>

#include "templates/docx_package.h"

namespace kelvane::test {

// A minimal word-processing document whose body holds the given paragraphs
// (WordprocessingML inside <w:body>), optionally with a header.
inline DocxPackage docxWithBody(const QString& body, const QString& header = QString()) {
    // The w: and r: prefixes are declared on each root element because the body, the header and
    // the sectPr's r:id all use them.
    const QString ns = QStringLiteral(
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
    DocxPackage p;
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>");
    // The header override is listed only when a header is given, so the content-types list names
    // exactly the parts that are appended below.
    if (!header.isEmpty())
        types += QStringLiteral(
            "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");
    types += QStringLiteral("</Types>");
    // Each part is stored under its path inside the package as UTF-8 bytes, which matches the
    // encoding its XML declaration states.
    p.parts.append({QStringLiteral("[Content_Types].xml"), types.toUtf8()});
    p.parts.append(
        {QStringLiteral("_rels/.rels"),
         QByteArrayLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
             "2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
             "</Relationships>")});
    // Without a header, sect stays empty and the body ends right after the caller's paragraphs.
    QString sect;
    if (!header.isEmpty()) {
        // The rId1 in this document-level relationships part is the id that the headerReference in
        // sect names, so the two must change together; the package-level rId1 above lives in a
        // different part and does not clash with it.
        p.parts.append(
            {QStringLiteral("word/_rels/document.xml.rels"),
             QByteArrayLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                 "<Relationships "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                 "officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>"
                 "</Relationships>")});
        p.parts.append({QStringLiteral("word/header1.xml"),
                        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr ") + ns +
                         QStringLiteral(">") + header + QStringLiteral("</w:hdr>"))
                            .toUtf8()});
        // The sectPr is placed after the caller's body content, as the last child of w:body.
        sect = QStringLiteral(
            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>");
    }
    p.parts.append(
        {QStringLiteral("word/document.xml"),
         (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" "
                         "standalone=\"yes\"?><w:document ") +
          ns + QStringLiteral("><w:body>") + body + sect + QStringLiteral("</w:body></w:document>"))
             .toUtf8()});
    return p;
}

// One paragraph of one run with the text (XML-escaped by the caller).
inline QString paragraph(const QString& text) {
    // The text is inserted without escaping, so a literal '<' or '&' must arrive as an entity, as
    // in "[&lt;贷款单号&gt;]".
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">") + text +
           QStringLiteral("</w:t></w:r></w:p>");
}

}  // namespace kelvane::test
