#pragma once

#include <QList>

namespace kelvane {

// Font sizes of a printed list, in points: the size it prints at when the page
// is wide enough, and the smallest it shrinks to before columns go to further
// pages.
struct PrintFontRange {
    double preferred = 9;
    double minimum = 7;
};

// How a list's columns go onto paper: one font for every page, and the groups
// of columns printed side by side. Every group starts with the first column, so
// each page says which row a line belongs to.
struct ListPrintLayout {
    double fontPoints = 9;
    double pointsPerPixel = 0.75;    // screen width -> width on paper
    QList<QList<int>> columnGroups;  // column indexes of each page across
    double columnPoints(int screenWidth) const { return screenWidth * pointsPerPixel; }
};

// Whether a list with these screen widths (at the screen's font size) prints
// across a landscape page: only when it does not fit a portrait page at its
// preferred font.
bool printsLandscape(const QList<int>& screenWidths, int screenFontPoints,
                     double portraitWidthPoints, const PrintFontRange& fonts = {});

// The layout of a list on pages of the given printable width: the font shrinks
// with the list until it fits, but not below the minimum; what is still too
// wide goes to further pages with the first column repeated.
ListPrintLayout layoutListPrint(const QList<int>& screenWidths, int screenFontPoints,
                                double pageWidthPoints, const PrintFontRange& fonts = {});

// Height of one printed line of a list at a font size, in points.
double printedLinePoints(double fontPoints);

// Lines of rows on one page below the heading: the column titles and the
// footer line each take one line of the body.
int printedRowsPerPage(double bodyHeightPoints, double fontPoints);

// One printed page: a slice of the rows under one group of columns. The pages
// of one slice of rows follow each other, so they can be laid side by side.
struct PrintedPage {
    int firstRow = 0;
    int rowCount = 0;
    int group = 0;
    bool withFooter = false;  // the last slice of rows carries the footer line
};

QList<PrintedPage> printedPages(int rowCount, int rowsPerPage, int groupCount);

}  // namespace kelvane
