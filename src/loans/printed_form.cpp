/*
 * Builds the data a printed contract form is filled from. printedFormLayout loads the form's
 * layout page from the program folder and applies the firm's name and the margin. The add* helpers
 * copy query results and computed values into the value map and band lines. They only insert or
 * append, so several queries can be gathered into one map before printing.
 */
#include "loans/printed_form.h"

#include "frame/capitals.h"
#include "frame/database.h"
#include "frame/number_format.h"
#include "frame/program_folder.h"
#include "loans/loan_records.h"

namespace kelvane {

std::optional<ReportLayout> printedFormLayout(const PrintedForm& form, const Parameters& params,
                                              QString* error) {
    auto layout = loadReportLayout(ProgramPath(QString::fromLatin1(form.file)),
                                   QStringLiteral("Report1.Page1"), error);
    if (!layout)
        return std::nullopt;
    // title is a C string, so a non-zero first character means a title is given; an empty title
    // leaves TextEntName as the layout file has it.
    if (*form.title)
        layout->setText(QStringLiteral("TextEntName"),
                        params.EntName + QString::fromUtf8(form.title));
    // The margin is kept in millimetres; the forms place the region by it.
    if (ReportRegion* region = layout->region(QStringLiteral("Region1"));
        region && form.regionOffset)
        region->box.moveLeft(params.PZLeftStep);
    return layout;
}

void addReportRow(const QueryResult& r, const QString& prefix, QVariantMap& values) {
    // With no rows nothing is inserted, and the map keeps any earlier values under the same names.
    if (r.rows.isEmpty())
        return;
    for (int c = 0; c < r.columns.size(); ++c)
        values.insert(prefix + r.columns.at(c), r.rows.first().value(c));
}

void addReportLines(const QueryResult& rows, QList<QVariantMap>& lines) {
    for (const QVariantList& row : rows.rows) {
        QVariantMap line;
        // Columns are matched to row values by position; QList::value gives a default QVariant
        // when a row is shorter than the column list.
        for (int c = 0; c < rows.columns.size(); ++c)
            line.insert(rows.columns.at(c), row.value(c));
        lines.append(line);
    }
}

void addContractFormValues(double total, int unit, const QDate& today, QVariantMap& values) {
    // The total goes through the "0.00" text form first, so the capitals are built from that
    // two-decimal figure rather than from the raw double.
    values.insert(QStringLiteral("TotalDX"),
                  AmountToCapitals(formatNumber(total, QStringLiteral("0.00")).toDouble()));
    values.insert(QStringLiteral("OcrYear"), today.toString(QStringLiteral("yyyy")));
    values.insert(QStringLiteral("OcrMonth"), today.toString(QStringLiteral("MM")));
    values.insert(QStringLiteral("OcrDay"), today.toString(QStringLiteral("dd")));
    // Days and custom periods are settled here; every other unit takes its caption from
    // rateUnitCaptions() by its unit value.
    values.insert(QStringLiteral("LLTypeName"), unit == UnitDay ? QStringLiteral("天")
                                                : unit == UnitCustom
                                                    ? QString()
                                                    : rateUnitCaptions().value(unit));
}

}  // namespace kelvane
