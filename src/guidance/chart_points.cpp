/*
 * Splits measure lines into a caption and a column, and turns a list's labels and values into
 * chart points, trimming a long list to its largest values.
 */
#include "guidance/chart_points.h"

#include <algorithm>
#include <numeric>

namespace kelvane {

// Only the first '<' splits: "Total<Amount" gives column "Amount" and caption "Total".
QString measureColumn(const QString& measureLine) {
    const qsizetype at = measureLine.indexOf(u'<');
    return at < 0 ? measureLine : measureLine.mid(at + 1);
}

QString measureCaption(const QString& measureLine) {
    const qsizetype at = measureLine.indexOf(u'<');
    return at < 0 ? measureLine : measureLine.left(at);
}

QVector<ChartPoint> chartPoints(const QVector<QString>& labels, const QVector<QVariant>& values,
                                int limit, bool withRest) {
    QVector<ChartPoint> points;
    points.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        bool ok = false;
        // A missing value and a failed conversion both give 0.
        const double v = i < values.size() ? values[i].toDouble(&ok) : 0.0;
        points.append({labels[i], ok ? v : 0.0});
    }
    // A list within the limit, or a limit of 0 or less, keeps its row order and is not sorted.
    if (limit <= 0 || points.size() <= limit)
        return points;
    std::stable_sort(points.begin(), points.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
    // E.g. 25 points with limit 20: after the descending sort, rest is 5 and restSum adds points
    // 20 to 24 before the resize drops them.
    const qsizetype rest = points.size() - limit;
    const double restSum =
        std::accumulate(points.begin() + limit, points.end(), 0.0,
                        [](double sum, const ChartPoint& p) { return sum + p.value; });
    points.resize(limit);
    if (withRest)
        points.append({QStringLiteral("其他(%1)").arg(rest), restSum});
    return points;
}

}  // namespace kelvane
