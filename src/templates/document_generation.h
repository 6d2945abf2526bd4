#pragma once

#include <QString>

#include "frame/placeholder_list.h"

namespace kelvane {

// Makes a document from template `templateId` (DB/<ID>.docx) with the values of
// the list, written to outputPath. The list is first written to "tmpInfo.txt"
// in the program folder, where the operator can read what was filled in. False
// with the message to show when the template has no document, the exchange
// file cannot be written or the document cannot be filled; the output is then
// left as it was.
bool generateDocument(qint64 templateId, const QString& outputPath, const PlaceholderList& list,
                      QString* error = nullptr);

}  // namespace kelvane
