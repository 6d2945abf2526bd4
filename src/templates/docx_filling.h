#pragma once

#include <QString>

#include "frame/placeholder_list.h"

namespace kelvane {

// Fills a template document: copies the .docx at templatePath to outputPath with
// the placeholders of its body, headers, footers and notes replaced, entry after
// entry in list order. A placeholder matches without regard to letter case and
// also when the word processor split it over several runs of differently
// formatted text; the value takes the formatting of the run the placeholder
// starts in. Line breaks in a value become line breaks of the document, tabs
// become tabs.
//
// Each entry replaces every occurrence; an entry whose value contains its own
// placeholder replaces once only, so a chain of entries for one placeholder
// ("a,[<X>]", then "b") leaves its values in list order ("a,b"). A placeholder
// the template lacks changes nothing.
//
// The output is written in one step; on any failure (template missing or not a
// .docx, output not writable) nothing is written and error says why.
bool fillDocx(const QString& templatePath, const QString& outputPath, const PlaceholderList& values,
              QString* error = nullptr);

// The document's text as a reader sees it: paragraphs of the body, headers and
// footers on lines of their own, line breaks as "\n", tabs as "\t". Empty for a
// file that is not a .docx.
QString docxText(const QString& path);

}  // namespace kelvane
