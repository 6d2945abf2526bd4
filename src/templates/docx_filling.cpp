/*
 * Fills placeholders in the XML parts of a .docx and reads a document back as plain text. fillDocx
 * parses each text part with pugixml and hands it to fillPart. fillPart splits every paragraph
 * into stretches of w:t nodes that no tab, break or embedded object separates, so a placeholder
 * split across runs is still found. Replacements edit the stretch texts in memory and mark the
 * nodes they touch; only those nodes are written back, with line breaks and tabs turned into w:br
 * and w:tab. docxText walks the same parts, body first.
 */
#include "templates/docx_filling.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "templates/docx_package.h"

namespace kelvane {

namespace {

// A word processor may answer more than once to one find-and-replace; the
// document keeps being searched until no occurrence is left, at most this often.
constexpr int kRepeatedReplacements = 13;

// parse_ws_pcdata keeps whitespace-only text, such as a w:t holding one space. The declaration is
// parsed as a node, so saving writes it back as it was, and format_no_declaration stops pugixml
// from adding a second one.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

bool named(const pugi::xml_node& node, const char* name) {
    return std::string_view(node.name()) == name;
}

// Elements inside a paragraph that stand between two pieces of text: a
// placeholder cannot run across them.
bool breaksText(const pugi::xml_node& node) {
    static const char* const breakers[] = {"w:tab",
                                           "w:br",
                                           "w:cr",
                                           "w:ptab",
                                           "w:sym",
                                           "w:drawing",
                                           "w:pict",
                                           "w:object",
                                           "w:fldChar",
                                           "w:instrText",
                                           "w:footnoteReference",
                                           "w:endnoteReference",
                                           "mc:AlternateContent",
                                           "w:txbxContent"};
    for (const char* b : breakers)
        if (named(node, b))
            return true;
    return false;
}

// Text of one paragraph that runs without a break: its w:t nodes, in order,
// with their texts as edited so far.
struct TextStretch {
    std::vector<pugi::xml_node> nodes;
    std::vector<QString> texts;
    std::vector<bool> changed;

    QString joined() const {
        QString all;
        for (const QString& t : texts)
            all += t;
        return all;
    }
};

// Needs stretches to hold a current stretch, which fillPart adds for each paragraph. Properties,
// deleted text (w:del) and nested paragraphs are skipped; nested paragraphs are found again by
// fillPart's //w:p search and get their own stretches. Any other container, such as a run or a
// hyperlink, is searched recursively into the same stretch.
void collectStretches(const pugi::xml_node& parent, std::vector<TextStretch>& stretches) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element || named(child, "w:pPr") || named(child, "w:rPr") ||
            named(child, "w:del") || named(child, "w:p"))
            continue;
        if (named(child, "w:t")) {
            TextStretch& s = stretches.back();
            s.nodes.push_back(child);
            s.texts.push_back(QString::fromUtf8(child.text().get()));
            s.changed.push_back(false);
        } else if (breaksText(child)) {
            stretches.emplace_back();
        } else {
            collectStretches(child, stretches);
        }
    }
}

// Replaces every occurrence of the placeholder in the stretch, left to right,
// without searching the inserted values; the number of replacements made.
int replaceIn(TextStretch& s, const QString& placeholder, const QString& value) {
    int made = 0;
    qsizetype from = 0;
    for (;;) {
        const QString all = s.joined();
        const qsizetype at = all.indexOf(placeholder, from, Qt::CaseInsensitive);
        if (at < 0)
            return made;
        const qsizetype end = at + placeholder.size();  // one past the match
        // Find the nodes the match starts and ends in.
        qsizetype offset = 0;
        size_t first = 0;
        // The first loop skips nodes that end at or before the match start. The second loop uses <
        // so that a match ending exactly at a node's end stays in that node. Example: texts
        // {"{na", "me}"} with placeholder {name} give first 0, startInFirst 0, last 1 and
        // endInLast 3.
        while (offset + s.texts[first].size() <= at)
            offset += s.texts[first++].size();
        const qsizetype startInFirst = at - offset;
        size_t last = first;
        qsizetype lastOffset = offset;
        while (lastOffset + s.texts[last].size() < end)
            lastOffset += s.texts[last++].size();
        const qsizetype endInLast = end - lastOffset;
        if (first == last) {
            s.texts[first].replace(startInFirst, placeholder.size(), value);
        } else {
            // A match across nodes puts the whole value into the first node, empties the nodes
            // between, and keeps the last node's text after the match. The value therefore takes
            // the formatting of the first run.
            s.texts[first] = s.texts[first].left(startInFirst) + value;
            for (size_t i = first + 1; i < last; ++i) {
                s.texts[i].clear();
                s.changed[i] = true;
            }
            s.texts[last] = s.texts[last].mid(endInLast);
            s.changed[last] = true;
        }
        s.changed[first] = true;
        ++made;
        // The search resumes after the inserted value in the new joined text, so the value itself
        // is never searched.
        from = at + value.size();
    }
}

void setText(pugi::xml_node t, const QString& text) {
    t.remove_children();
    // xml:space="preserve" keeps leading and trailing spaces of the new text from being dropped
    // when the document is read.
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space");
    t.attribute("xml:space").set_value("preserve");
    t.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

// Writes an edited text back into its w:t node; line breaks and tabs become the
// run's own break and tab elements between pieces of text.
void writeBack(pugi::xml_node t, const QString& text) {
    pugi::xml_node run = t.parent();
    pugi::xml_node after = t;
    QString piece;
    bool firstPiece = true;
    const auto flush = [&] {
        if (firstPiece) {
            setText(t, piece);
            firstPiece = false;
        } else {
            after = run.insert_child_after("w:t", after);
            setText(after, piece);
        }
        piece.clear();
    };
    // Example: "a\nb" leaves "a" in t, then inserts w:br and a new w:t holding "b" after it in the
    // same run. The final flush always runs, so an empty text still clears the node.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            flush();
            after = run.insert_child_after(c == QLatin1Char('\n') ? "w:br" : "w:tab", after);
        } else {
            piece += c;
        }
    }
    flush();
}

// Line ends as the document takes them, and no character XML cannot carry.
QString documentValue(const QString& value) {
    // CR LF and a lone CR become LF. Other control characters cannot appear in XML 1.0 text and
    // are removed, so "a\r\nb\x01" gives "a\nb".
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    v.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    v.removeIf([](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t');
    });
    return v;
}

void fillPart(pugi::xml_document& xml, const PlaceholderList& values) {
    std::vector<TextStretch> stretches;
    // Each paragraph opens a fresh stretch before collection, and stretches that end up with no
    // w:t nodes are dropped afterwards.
    for (const pugi::xpath_node& p : xml.select_nodes("//w:p")) {
        stretches.emplace_back();
        collectStretches(p.node(), stretches);
    }
    std::erase_if(stretches, [](const TextStretch& s) { return s.nodes.empty(); });
    for (const PlaceholderValue& entry : values) {
        if (entry.placeholder.isEmpty())
            continue;
        const QString value = documentValue(entry.value);
        // A value that contains its own placeholder gets one pass, because later passes would
        // replace the inserted copies. Otherwise passes repeat until one replaces nothing, since
        // removing a match can join text into a new one. With placeholder AB and an empty value,
        // AABB gives AB after the first pass and an empty text after the second.
        const int applications =
            value.contains(entry.placeholder, Qt::CaseInsensitive) ? 1 : kRepeatedReplacements;
        for (int i = 0; i < applications; ++i) {
            int made = 0;
            for (TextStretch& s : stretches)
                made += replaceIn(s, entry.placeholder, value);
            if (made == 0)
                break;
        }
    }
    // Only changed nodes are rewritten, so untouched w:t nodes keep their original XML. Writing
    // after all entries means each node is rebuilt once, with every placeholder's edits.
    for (TextStretch& s : stretches)
        for (size_t i = 0; i < s.nodes.size(); ++i)
            if (s.changed[i])
                writeBack(s.nodes[i], s.texts[i]);
}

// Collects pugixml's save output into the byte array that replaces the package part.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

void appendText(const pugi::xml_node& node, QString& text) {
    for (pugi::xml_node child : node.children()) {
        // Deleted text is left out. w:br and w:cr give a newline, w:tab gives a tab, and each
        // paragraph ends with a newline. mc:Fallback is skipped, so alternate content is read only
        // once, from its other branch.
        if (child.type() != pugi::node_element || named(child, "w:del"))
            continue;
        if (named(child, "w:t"))
            text += QString::fromUtf8(child.text().get());
        else if (named(child, "w:br") || named(child, "w:cr"))
            text += QLatin1Char('\n');
        else if (named(child, "w:tab"))
            text += QLatin1Char('\t');
        else if (named(child, "w:p")) {
            appendText(child, text);
            text += QLatin1Char('\n');
        } else if (!named(child, "mc:Fallback"))
            appendText(child, text);
    }
}

}  // namespace

bool fillDocx(const QString& templatePath, const QString& outputPath, const PlaceholderList& values,
              QString* error) {
    auto package = readDocx(templatePath, error);
    if (!package)
        return false;
    for (DocxPackage::Part& part : package->parts) {
        if (!DocxPackage::isTextPart(part.name))
            continue;
        pugi::xml_document xml;
        // A text part that does not parse stops the fill with the not-a-docx message before
        // anything is written to outputPath.
        if (!xml.load_buffer(part.data.constData(), size_t(part.data.size()), kParseFlags,
                             pugi::encoding_utf8)) {
            if (error)
                *error = notADocxMessage(templatePath);
            return false;
        }
        fillPart(xml, values);
        ByteWriter writer;
        xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        part.data = writer.bytes;
    }
    return writeDocx(*package, outputPath, error);
}

QString docxText(const QString& path) {
    // An unreadable package gives an empty string, and a part that does not parse is skipped.
    const auto package = readDocx(path);
    if (!package)
        return QString();
    QString text;
    // Body first, then headers and footers, as a reader would list them.
    for (const bool body : {true, false})
        for (const DocxPackage::Part& part : package->parts) {
            // word/document.xml is read in the first pass and every other text part in the second.
            if (!DocxPackage::isTextPart(part.name) ||
                (part.name == QLatin1String("word/document.xml")) != body)
                continue;
            pugi::xml_document xml;
            if (xml.load_buffer(part.data.constData(), size_t(part.data.size()), kParseFlags,
                                pugi::encoding_utf8))
                appendText(xml, text);
        }
    return text;
}

}  // namespace kelvane
