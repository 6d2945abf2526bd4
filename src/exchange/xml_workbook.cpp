#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "exchange/workbook_formats.h"
#include "maintenance/zip_file.h"

namespace kelvane::workbook {

namespace {

// No part of a workbook an office keeps is near this; a larger one is a
// decompression bomb rather than data.
constexpr qint64 kMaxPartSize = qint64(1) << 30;

bool hasLocalName(const char* name, const char* localName) {
    const char* colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, localName) == 0;
}

// Writers differ in namespace prefixes ("c" or "x:c"): elements and attributes
// are matched by their local name.
bool isElement(const pugi::xml_node& node, const char* localName) {
    return node.type() == pugi::node_element && hasLocalName(node.name(), localName);
}

pugi::xml_node child(const pugi::xml_node& parent, const char* localName) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (isElement(n, localName))
            return n;
    }
    return pugi::xml_node();
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* localName) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (hasLocalName(a.name(), localName))
            return a;
    }
    return pugi::xml_attribute();
}

QString attributeText(const pugi::xml_node& node, const char* localName) {
    return QString::fromUtf8(attribute(node, localName).value());
}

// Every text run below a node, leaving out phonetic guides (rPh).
void appendText(const pugi::xml_node& node, QString& text) {
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || isElement(n, "rPh"))
            continue;
        if (isElement(n, "t"))
            text += QString::fromUtf8(n.child_value());
        else
            appendText(n, text);
    }
}

class Package {
  public:
    explicit Package(const QString& path) { opened_ = zip_.open(path, ZIP_RDONLY, nullptr); }
    bool opened() const { return opened_; }

    // Reads and parses a part; false when it is missing or is no XML.
    bool parse(const QString& name, pugi::xml_document& doc, QByteArray& buffer) {
        const zip_int64_t index =
            zip_name_locate(zip_.handle(), name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        if (index < 0 || !readZipEntry(zip_.handle(), zip_uint64_t(index), buffer, kMaxPartSize))
            return false;
        // Parsed in place: the document points into the buffer, no second copy.
        return doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()),
                                       pugi::parse_default | pugi::parse_ws_pcdata_single);
    }
    bool has(const QString& name) const {
        return zip_name_locate(zip_.handle(), name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
    }

  private:
    ZipFile zip_;
    bool opened_ = false;
};

// The part a relationship target names, relative to the folder of the part that
// holds the relationship; ".." steps up, a leading "/" starts at the root.
QString resolvePart(const QString& baseFolder, const QString& target) {
    QStringList parts =
        target.startsWith(QLatin1Char('/')) ? QStringList() : baseFolder.split(QLatin1Char('/'));
    parts.removeAll(QString());
    for (const QString& step : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (step != QLatin1String(".")) {
            parts.append(step);
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString relationshipsOf(const QString& part) {
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
           file + QStringLiteral(".rels");
}

struct Relationship {
    QString id;
    QString type;  // the last segment of the type URI: "worksheet", "styles" …
    QString part;
};

// The relationships of one part ("" for the package), targets resolved to parts.
QList<Relationship> relationships(Package& package, const QString& part) {
    QList<Relationship> found;
    pugi::xml_document doc;
    QByteArray buffer;
    const QString rels = part.isEmpty() ? QStringLiteral("_rels/.rels") : relationshipsOf(part);
    if (!package.parse(rels, doc, buffer))
        return found;
    for (pugi::xml_node r = child(doc, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "Relationship"))
            continue;
        const QString type = attributeText(r, "Type");
        found.append({attributeText(r, "Id"), type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                      resolvePart(folderOf(part), attributeText(r, "Target"))});
    }
    return found;
}

// The part a relationship of the given type points at; the fallback when none.
QString partOfType(const QList<Relationship>& rels, const char* type, const QString& fallback) {
    for (const Relationship& r : rels) {
        if (r.type == QLatin1String(type))
            return r.part;
    }
    return fallback;
}

// The main workbook part, as the package's own relationships name it.
QString workbookPart(Package& package) {
    return partOfType(relationships(package, QString()), "officeDocument",
                      QStringLiteral("xl/workbook.xml"));
}

enum class Shown { Number, Date, Time, DateTime };

// What a number format code shows: the letters left after quoted text, escapes
// and bracketed colours or conditions are removed decide it.
Shown shownBy(const QString& code) {
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]|_.|\\*."));
    const QString letters = QString(code).remove(noise).toLower();
    const bool date = letters.contains(u'y') || letters.contains(u'd');
    const bool time = letters.contains(u'h') || letters.contains(u's');
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    if (time)
        return Shown::Time;
    // Month alone ("mmm") reads as a date; anything else shows the number.
    return letters.contains(u'm') && !letters.contains(u'0') && !letters.contains(u'#')
               ? Shown::Date
               : Shown::Number;
}

// The built-in formats that show dates or times, the East Asian ones included.
Shown shownByBuiltIn(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return Shown::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return Shown::Time;
    if (id == 22)
        return Shown::DateTime;
    return Shown::Number;
}

// For each cell style index, what its number format shows.
QList<Shown> cellStyles(Package& package, const QString& stylesPart) {
    QList<Shown> styles;
    pugi::xml_document doc;
    QByteArray buffer;
    if (stylesPart.isEmpty() || !package.parse(stylesPart, doc, buffer))
        return styles;
    const pugi::xml_node sheet = child(doc, "styleSheet");
    QHash<int, Shown> custom;
    for (pugi::xml_node f = child(sheet, "numFmts").first_child(); f; f = f.next_sibling()) {
        if (isElement(f, "numFmt"))
            custom.insert(attribute(f, "numFmtId").as_int(),
                          shownBy(attributeText(f, "formatCode")));
    }
    for (pugi::xml_node xf = child(sheet, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (!isElement(xf, "xf"))
            continue;
        const int id = attribute(xf, "numFmtId").as_int();
        styles.append(custom.contains(id) ? custom.value(id) : shownByBuiltIn(id));
    }
    return styles;
}

QStringList sharedStrings(Package& package, const QString& part) {
    QStringList strings;
    pugi::xml_document doc;
    QByteArray buffer;
    if (part.isEmpty() || !package.parse(part, doc, buffer))
        return strings;
    for (pugi::xml_node si = child(doc, "sst").first_child(); si; si = si.next_sibling()) {
        if (!isElement(si, "si"))
            continue;
        QString text;
        appendText(si, text);
        strings.append(text);
    }
    return strings;
}

QString serialText(double serial, Shown shown, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return numberText(serial);
    // Serial 1 is 1900-01-01 and the 1900 system counts a 29 February that
    // never was, so from serial 61 on the day count starts a day earlier.
    const QDate base = date1904      ? QDate(1904, 1, 1)
                       : serial < 61 ? QDate(1899, 12, 31)
                                     : QDate(1899, 12, 30);
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QDateTime moment(base.addDays(qint64(days)), QTime(0, 0).addSecs(int(seconds)));
    switch (shown) {
        case Shown::Date:
            return moment.toString(QStringLiteral("yyyy-MM-dd"));
        case Shown::Time:
            return moment.toString(QStringLiteral("HH:mm:ss"));
        case Shown::DateTime:
            return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case Shown::Number:
            break;
    }
    return numberText(serial);
}

// A cell reference "BC12" → zero-based column and row; false when malformed.
bool parseReference(const char* ref, int& row, int& column) {
    int col = 0;
    int letters = 0;
    while (*ref >= 'A' && *ref <= 'Z' && letters < 4) {
        col = col * 26 + (*ref - 'A' + 1);
        ++ref;
        ++letters;
    }
    int r = 0;
    int digits = 0;
    while (*ref >= '0' && *ref <= '9' && digits < 8) {
        r = r * 10 + (*ref - '0');
        ++ref;
        ++digits;
    }
    if (letters == 0 || digits == 0 || *ref != '\0' || r == 0)
        return false;
    row = r - 1;
    column = col - 1;
    return true;
}

// The text a cell shows; false when its value cannot be what its type says.
bool cellText(const pugi::xml_node& c, const QStringList& strings, const QList<Shown>& styles,
              bool date1904, QString& text) {
    const char* type = attribute(c, "t").value();
    const pugi::xml_node v = child(c, "v");
    if (std::strcmp(type, "s") == 0) {
        const int i = v.text().as_int(-1);
        if (i < 0 || i >= strings.size())
            return false;
        text = strings.at(i);
    } else if (std::strcmp(type, "inlineStr") == 0) {
        appendText(child(c, "is"), text);
    } else if (std::strcmp(type, "b") == 0) {
        text = v ? QString::fromLatin1(v.text().as_bool() ? "TRUE" : "FALSE") : QString();
    } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
        text = QString::fromUtf8(v.child_value());
    } else if (std::strcmp(type, "d") == 0) {
        // An ISO 8601 moment, shown in the system's date text.
        const QString iso = QString::fromUtf8(v.child_value());
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
        text = !moment.isValid() ? iso
               : moment.time() == QTime(0, 0)
                   ? moment.toString(QStringLiteral("yyyy-MM-dd"))
                   : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else if (v) {
        bool ok = false;
        const double value = QByteArray(v.child_value()).toDouble(&ok);
        if (!ok)
            return false;
        const int style = attribute(c, "s").as_int(0);
        const Shown shown = style >= 0 && style < styles.size() ? styles.at(style) : Shown::Number;
        text = shown == Shown::Number ? numberText(value) : serialText(value, shown, date1904);
    }
    return true;
}

}  // namespace

WorkbookProblem readXmlWorkbookIndex(const QString& path, XmlWorkbookIndex& index) {
    Package package(path);
    if (!package.opened())
        return WorkbookProblem::Damaged;
    const QString workbook = workbookPart(package);
    pugi::xml_document doc;
    QByteArray buffer;
    if (!package.parse(workbook, doc, buffer))
        // A ZIP archive without a workbook is a document of another kind.
        return package.has(workbook) ? WorkbookProblem::Damaged : WorkbookProblem::NotWorkbook;
    const pugi::xml_node root = child(doc, "workbook");
    index.date1904 = attribute(child(root, "workbookPr"), "date1904").as_bool();
    const QList<Relationship> rels = relationships(package, workbook);
    for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
        if (!isElement(s, "sheet"))
            continue;
        const QString id = attributeText(s, "id");
        QString part;
        for (const Relationship& r : rels) {
            if (r.id == id)
                part = r.part;
        }
        if (part.isEmpty())
            return WorkbookProblem::Damaged;
        index.sheetNames.append(attributeText(s, "name"));
        index.sheetParts.append(part);
    }
    return WorkbookProblem::None;
}

WorkbookProblem readXmlSheet(const QString& path, const QString& part, bool date1904,
                             SheetTable& table) {
    Package package(path);
    if (!package.opened())
        return WorkbookProblem::Damaged;
    const QList<Relationship> rels = relationships(package, workbookPart(package));
    const QList<Shown> styles = cellStyles(package, partOfType(rels, "styles", QString()));
    const QStringList strings =
        sharedStrings(package, partOfType(rels, "sharedStrings", QString()));

    pugi::xml_document doc;
    QByteArray buffer;
    if (!package.parse(part, doc, buffer))
        return WorkbookProblem::Damaged;
    const pugi::xml_node data = child(child(doc, "worksheet"), "sheetData");
    SheetBuilder builder;
    int nextRow = 0;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "row"))
            continue;
        // Rows and cells name their position; a writer may leave it out, and
        // then they follow the previous one.
        const int row = attribute(r, "r").as_int(nextRow + 1) - 1;
        nextRow = row + 1;
        int nextColumn = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c"))
                continue;
            int cellRow = row;
            int column = nextColumn;
            const pugi::xml_attribute ref = attribute(c, "r");
            if (ref && !parseReference(ref.value(), cellRow, column))
                return WorkbookProblem::Damaged;
            nextColumn = column + 1;
            QString text;
            if (!cellText(c, strings, styles, date1904, text))
                return WorkbookProblem::Damaged;
            builder.set(cellRow, column, text);
        }
    }
    table = builder.finish();
    return WorkbookProblem::None;
}

}  // namespace kelvane::workbook
