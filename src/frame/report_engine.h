#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace kelvane {

// The printed forms' report engine. A layout file is our own XML:
//
//   <report name="Report1">
//     <page name="Page1" width="210" height="297">          sizes in millimetres
//       <region name="Region1" left="15" top="12" width="180" height="270">
//         <text name="TextEntName" x="0" y="0" w="180" h="9" size="16" bold="1"
//               align="center">借款凭条</text>
//         <text x="0" y="12" w="90" h="6">贷款单号：{BillID}</text>
//         <line x1="0" y1="20" x2="180" y2="20"/>
//         <rect x="0" y="22" w="180" h="40"/>
//         <band y="30" h="6">                               one copy per line
//           <text x="0" y="0" w="30" h="6">{line.YDDate}</text>
//           <text x="30" y="0" w="30" h="6" align="right">{line.PayBJ:0.00}</text>
//         </band>
//       </region>
//     </page>
//   </report>
//
// "{name}" is a value of the report data, "{line.name}" one of the band's line,
// "{name:0.00}" a number in that format. Positions inside a region are relative
// to it. Lines that do not fit below the band continue on further pages.

struct ReportData {
    QVariantMap values;        // the record and its parameters, by field name
    QList<QVariantMap> lines;  // the rows a band repeats, in order
};

struct ReportItem {
    enum class Kind { Text, Line, Rect } kind = Kind::Text;
    QString name;
    QRectF box;  // mm, relative to the region (for a line: from top-left to bottom-right)
    QString text;
    double size = 10;  // points
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ReportBand {
    double top = 0;
    double height = 6;
    QList<ReportItem> items;  // relative to the band's row
};

struct ReportRegion {
    QString name;
    QRectF box;  // mm, on the page
    QList<ReportItem> items;
    std::optional<ReportBand> band;
};

struct ReportLayout {
    QString reportName;
    QString pageName;
    double pageWidth = 210;
    double pageHeight = 297;
    QList<ReportRegion> regions;

    // The region named so, or nullptr.
    ReportRegion* region(const QString& name);
    // Sets the text of the text items named so; false when there is none.
    bool setText(const QString& itemName, const QString& text);
};

// Reads a layout file and finds the page "Report.Page" (such as
// "Report1.Page1"); nullopt with the message to show when the file is missing,
// is not a layout or lacks the page.
std::optional<ReportLayout> loadReportLayout(const QString& path, const QString& page,
                                             QString* error = nullptr);

// The text of an item with its fields filled from the data (and the line).
QString fillReportText(const QString& text, const QVariantMap& values,
                       const QVariantMap& line = {});

// Paints the report on a paged device (printer or PDF writer), starting new
// pages as the band needs them.
void paintReport(QPainter& painter, QPagedPaintDevice& device, const ReportLayout& layout,
                 const ReportData& data);

// Writes the report as a PDF file in one step; false with the reason on failure.
bool writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& pdfPath,
                    QString* error = nullptr);

}  // namespace kelvane
