#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace kelvane {

// The guide picture: a chart of the business flow whose boxes are the clickable
// regions of the guide window. The shipped RPT/Guide.bmp is drawn from this
// table (tools/draw_guide_picture), so regions and picture always agree.
struct GuideRegion {
    int number;
    QRect rect;
    QString caption;
    QString helpPage;  // opened when clicked; empty when the region shows a message
    QString message;
};

QSize guideChartSize();
const QList<GuideRegion>& guideRegions();
const GuideRegion* guideRegion(int number);

// Draws the chart (needs a running GUI application for its fonts).
QImage drawGuideChart();

// Where a help page is read: the path of the file in the program's Help folder
// when it is there, else the address of the same name under the online help site.
QString helpPageAddress(const QString& page);

}  // namespace kelvane
