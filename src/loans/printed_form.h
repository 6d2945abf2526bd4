#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "frame/parameters.h"
#include "frame/report_engine.h"

namespace kelvane {

struct QueryResult;

// A printed form of a contract: its layout file under the program folder, the
// form's name after the firm's in the title "TextEntName" (none when empty), and
// whether region "Region1" is placed by the margin PZLeftStep (mm).
struct PrintedForm {
    const char* file;
    const char* title;
    bool regionOffset;
};

// The form's layout with its settings applied; nullopt with the message to show
// when the file or its page "Report1.Page1" is missing.
std::optional<ReportLayout> printedFormLayout(const PrintedForm& form, const Parameters& params,
                                              QString* error = nullptr);

// Every column of the first row, by name (after a prefix), into the values.
void addReportRow(const QueryResult& row, const QString& prefix, QVariantMap& values);
// Every row as a line of the band.
void addReportLines(const QueryResult& rows, QList<QVariantMap>& lines);
// The values every contract form computes: the amount in Chinese capitals
// (TotalDX), the print date (OcrYear, OcrMonth, OcrDay) and the rate unit's
// name (LLTypeName: "天" for days, none for a custom period).
void addContractFormValues(double total, int rateUnit, const QDate& today, QVariantMap& values);

}  // namespace kelvane
