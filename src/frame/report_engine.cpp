/*
 * Loads report layouts from XML, fills field placeholders in their text, and paints them into a
 * PDF. A layout holds regions in millimetres, each with static items and an optional repeating
 * band. Static items print on the first page; bands print one per data line, starting new pages
 * until every line is placed.
 */
#include "frame/report_engine.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <pugixml.hpp>

#include "frame/number_format.h"

namespace kelvane {

namespace {

// A missing attribute, or one that does not parse, gives the fallback.
double number(const pugi::xml_node& node, const char* name, double fallback = 0) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? a.as_double(fallback) : fallback;
}

// Only "center" and "right" change the horizontal alignment; text is always centred vertically.
Qt::Alignment alignmentOf(const pugi::xml_node& node) {
    const std::string_view a = node.attribute("align").as_string("left");
    Qt::Alignment h = Qt::AlignLeft;
    if (a == "center")
        h = Qt::AlignHCenter;
    else if (a == "right")
        h = Qt::AlignRight;
    return h | Qt::AlignVCenter;
}

// Unknown tags are skipped. A text item defaults to 50 by 6 mm at 10 pt. A line keeps its end
// points as the box's corners, unnormalised, so painting draws from the first point to the second.
QList<ReportItem> itemsOf(const pugi::xml_node& parent) {
    QList<ReportItem> items;
    for (const pugi::xml_node& node : parent.children()) {
        const std::string_view tag = node.name();
        ReportItem item;
        item.name = QString::fromUtf8(node.attribute("name").as_string());
        if (tag == "text") {
            item.kind = ReportItem::Kind::Text;
            item.box = QRectF(number(node, "x"), number(node, "y"), number(node, "w", 50),
                              number(node, "h", 6));
            item.text = QString::fromUtf8(node.child_value());
            item.size = number(node, "size", 10);
            item.bold = node.attribute("bold").as_bool();
            item.align = alignmentOf(node);
        } else if (tag == "line") {
            item.kind = ReportItem::Kind::Line;
            item.box = QRectF(QPointF(number(node, "x1"), number(node, "y1")),
                              QPointF(number(node, "x2"), number(node, "y2")));
        } else if (tag == "rect") {
            item.kind = ReportItem::Kind::Rect;
            item.box =
                QRectF(number(node, "x"), number(node, "y"), number(node, "w"), number(node, "h"));
        } else {
            continue;
        }
        items.append(item);
    }
    return items;
}

// With a format, a value that converts to a number goes through formatNumber. Any other value, and
// an invalid one, prints as plain text.
QString valueText(const QVariant& value, const QString& format) {
    if (format.isEmpty() || !value.isValid())
        return value.toString();
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? formatNumber(n, format) : value.toString();
}

// Millimetres to device pixels.
struct Scale {
    double x, y;
    // The origin, in millimetres, is added before scaling, so a region's offset scales with the
    // page.
    QRectF operator()(const QRectF& mm, const QPointF& origin) const {
        return QRectF((mm.x() + origin.x()) * x, (mm.y() + origin.y()) * y, mm.width() * x,
                      mm.height() * y);
    }
};

void paintItem(QPainter& p, const Scale& s, const ReportItem& item, const QPointF& origin,
               const QVariantMap& values, const QVariantMap& line) {
    const QRectF box = s(item.box, origin);
    switch (item.kind) {
        case ReportItem::Kind::Line:
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ReportItem::Kind::Rect:
            p.drawRect(box);
            break;
        case ReportItem::Kind::Text: {
            // Only size and weight change from the painter's font, and the painter keeps the new
            // font for later items.
            QFont font = p.font();
            font.setPointSizeF(item.size);
            font.setBold(item.bold);
            p.setFont(font);
            p.drawText(box, int(item.align) | Qt::TextWordWrap,
                       fillReportText(item.text, values, line));
            break;
        }
    }
}

}  // namespace

ReportRegion* ReportLayout::region(const QString& name) {
    for (ReportRegion& r : regions)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Changes every static item of that name in every region; band items are not touched.
bool ReportLayout::setText(const QString& itemName, const QString& text) {
    bool found = false;
    for (ReportRegion& r : regions)
        for (ReportItem& item : r.items)
            if (item.name == itemName) {
                item.text = text;
                found = true;
            }
    return found;
}

std::optional<ReportLayout> loadReportLayout(const QString& path, const QString& page,
                                             QString* error) {
    const auto fail = [&](const QString& message) -> std::optional<ReportLayout> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("找不到报表格式文件：") + path);
    const QByteArray bytes = file.readAll();
    pugi::xml_document xml;
    if (!xml.load_buffer(bytes.constData(), size_t(bytes.size())) || !xml.child("report"))
        return fail(QStringLiteral("报表格式文件不正确：") + path);
    const pugi::xml_node report = xml.child("report");
    // "Loan.Main" looks for report "Loan" and its page "Main". A name with no dot has an empty
    // page name, which matches a page without a name attribute.
    const QString reportName = page.section(QLatin1Char('.'), 0, 0);
    const QString pageName = page.section(QLatin1Char('.'), 1);
    if (QString::fromUtf8(report.attribute("name").as_string()) != reportName)
        return fail(QStringLiteral("报表格式文件中没有页面“%1”：").arg(page) + path);
    for (const pugi::xml_node& p : report.children("page")) {
        if (QString::fromUtf8(p.attribute("name").as_string()) != pageName)
            continue;
        ReportLayout layout;
        layout.reportName = reportName;
        layout.pageName = pageName;
        // Page size defaults to A4 in millimetres; a region without a width or height spans the
        // page.
        layout.pageWidth = number(p, "width", 210);
        layout.pageHeight = number(p, "height", 297);
        for (const pugi::xml_node& r : p.children("region")) {
            ReportRegion region;
            region.name = QString::fromUtf8(r.attribute("name").as_string());
            region.box =
                QRectF(number(r, "left"), number(r, "top"), number(r, "width", layout.pageWidth),
                       number(r, "height", layout.pageHeight));
            region.items = itemsOf(r);
            // Only the first band of a region is used.
            if (const pugi::xml_node b = r.child("band")) {
                ReportBand band;
                band.top = number(b, "y");
                band.height = number(b, "h", 6);
                band.items = itemsOf(b);
                region.band = band;
            }
            layout.regions.append(region);
        }
        return layout;
    }
    return fail(QStringLiteral("报表格式文件中没有页面“%1”：").arg(page) + path);
}

QString fillReportText(const QString& text, const QVariantMap& values, const QVariantMap& line) {
    // Fields are written {name} or {name:fmt}. A "line." name is read from the current band line
    // and any other name from the report values. A name missing from its map prints empty.
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z0-9_.]+)(?::([^}]*))?\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        const QVariant value =
            name.startsWith(QLatin1String("line.")) ? line.value(name.mid(5)) : values.value(name);
        out += valueText(value, m.captured(2));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

void paintReport(QPainter& painter, QPagedPaintDevice& device, const ReportLayout& layout,
                 const ReportData& data) {
    const QRect page = painter.viewport();
    // Pixels per millimetre on each axis, from the painter's viewport against the layout's page
    // size.
    const Scale s{page.width() / layout.pageWidth, page.height() / layout.pageHeight};
    // Static items print on the first page; the band goes on where it left off.
    qsizetype next = 0;
    bool first = true;
    for (;;) {
        bool more = false;
        for (const ReportRegion& r : layout.regions) {
            const QPointF origin = r.box.topLeft();
            if (first)
                for (const ReportItem& item : r.items)
                    paintItem(painter, s, item, origin, data.values, {});
            if (!r.band)
                continue;
            double y = r.band->top;
            // A band fits while its bottom stays within the region, with a small rounding
            // tolerance. For example, a 60 mm region with 6 mm bands from top 0 holds 10 lines per
            // page.
            while (next < data.lines.size() && y + r.band->height <= r.box.height() + 0.001) {
                for (const ReportItem& item : r.band->items)
                    paintItem(painter, s, item, origin + QPointF(0, y), data.values,
                              data.lines.at(next));
                y += r.band->height;
                ++next;
            }
            more = more || next < data.lines.size();
        }
        if (!more)
            return;
        device.newPage();
        first = false;
    }
}

bool writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& pdfPath,
                    QString* error) {
    // QSaveFile writes to a temporary file and replaces pdfPath only on commit, so a failed write
    // leaves an earlier file in place.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + pdfPath;
        return false;
    }
    {
        QPdfWriter pdf(&file);
        // With zero margins, the viewport covers the whole page in device pixels at 300 dots per
        // inch.
        pdf.setResolution(300);
        pdf.setPageSize(
            QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter(&pdf);
        paintReport(painter, pdf, layout, data);
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + pdfPath;
        return false;
    }
    return true;
}

}  // namespace kelvane
