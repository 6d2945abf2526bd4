#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "frame/report_engine.h"

class QWidget;

namespace kelvane {

// Shows the report in a print preview from which it can be printed (printer
// setup included) or saved as PDF through the printer dialog.
void previewReport(QWidget* parent, const ReportLayout& layout, const ReportData& data);

// Previews a printed form of a stored contract (contractId not negative, else
// the operator is asked to save first). The layout and the data are read by
// the callbacks, each of which leaves in `error` why it could not; a missing
// layout is told, not printed.
void previewPrintedForm(QWidget* parent, qint64 contractId,
                        const std::function<std::optional<ReportLayout>(QString*)>& layout,
                        const std::function<std::optional<ReportData>(QString*)>& data);

}  // namespace kelvane
