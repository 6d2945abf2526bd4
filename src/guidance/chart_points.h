#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvane {

// The points of the comparison chart, taken from a list's rows.
struct ChartPoint {
    QString label;
    double value = 0;
};

// The column of a measure line "caption<Column": the text after the first "<"
// (the whole line when it has none).
QString measureColumn(const QString& measureLine);
// The caption of a measure line: the text before the first "<".
QString measureCaption(const QString& measureLine);

// One point per row in the rows' order; an empty or non-numeric value counts as
// 0. More rows than `limit` would crowd the chart past reading: then only the
// `limit` rows of the largest values are drawn, largest first, and with
// `withRest` one more point "其他(n)" carries the sum of the other n rows.
QVector<ChartPoint> chartPoints(const QVector<QString>& labels, const QVector<QVariant>& values,
                                int limit, bool withRest);

}  // namespace kelvane
