#include "grid/grid_print_layout.h"

#include <algorithm>
#include <numeric>

namespace kelvane {

namespace {

// A screen pixel is 0.75 point at 96 dpi; the widths were made for the screen's
// font, so they shrink and grow with the printed font.
double pointsPerPixel(int screenFontPoints, double fontPoints) {
    return 0.75 * fontPoints / std::max(1, screenFontPoints);
}

double totalPixels(const QList<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0,
                           [](double sum, int w) { return sum + std::max(0, w); });
}

}  // namespace

bool printsLandscape(const QList<int>& screenWidths, int screenFontPoints,
                     double portraitWidthPoints, const PrintFontRange& fonts) {
    return totalPixels(screenWidths) * pointsPerPixel(screenFontPoints, fonts.preferred) >
           portraitWidthPoints;
}

ListPrintLayout layoutListPrint(const QList<int>& screenWidths, int screenFontPoints,
                                double pageWidthPoints, const PrintFontRange& fonts) {
    ListPrintLayout layout;
    const double pixels = totalPixels(screenWidths);
    const double perPointOfFont = pointsPerPixel(screenFontPoints, 1);
    const double fitting =
        pixels > 0 ? pageWidthPoints / (pixels * perPointOfFont) : fonts.preferred;
    layout.fontPoints = std::clamp(fitting, fonts.minimum, fonts.preferred);
    layout.pointsPerPixel = perPointOfFont * layout.fontPoints;
    if (screenWidths.isEmpty())
        return layout;

    // Fill each page from the left; a column too wide to share a page with the
    // first one still gets a page of its own (and is cut at the page's edge).
    const double first = layout.columnPoints(std::max(0, screenWidths[0]));
    QList<int> group{0};
    double used = first;
    for (int c = 1; c < screenWidths.size(); ++c) {
        const double w = layout.columnPoints(std::max(0, screenWidths[c]));
        if (used + w > pageWidthPoints + 1e-6 && group.size() > 1) {
            layout.columnGroups << group;
            group = {0};
            used = first;
        }
        group << c;
        used += w;
    }
    layout.columnGroups << group;
    return layout;
}

double printedLinePoints(double fontPoints) {
    return fontPoints * 1.8;
}

int printedRowsPerPage(double bodyHeightPoints, double fontPoints) {
    return std::max(1, int(bodyHeightPoints / printedLinePoints(fontPoints)) - 2);
}

QList<PrintedPage> printedPages(int rowCount, int rowsPerPage, int groupCount) {
    QList<PrintedPage> pages;
    const int perPage = std::max(1, rowsPerPage);
    // An empty list still prints its titles and footer once.
    for (int first = 0; first == 0 || first < rowCount; first += perPage) {
        const int count = std::min(perPage, rowCount - first);
        for (int g = 0; g < std::max(1, groupCount); ++g)
            pages << PrintedPage{first, count, g, first + count >= rowCount};
    }
    return pages;
}

}  // namespace kelvane
