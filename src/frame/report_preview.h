#pragma once

#include "frame/report_engine.h"

class QWidget;

namespace kelvane {

// Shows the report in a print preview from which it can be printed (printer
// setup included) or saved as PDF through the printer dialog.
void previewReport(QWidget* parent, const ReportLayout& layout, const ReportData& data);

}  // namespace kelvane
