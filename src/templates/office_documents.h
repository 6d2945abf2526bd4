#pragma once

#include <QString>

namespace kelvane {

// Printing and PDF of .docx documents go through LibreOffice when it is
// installed; the program never edits documents through it.

// The LibreOffice program, or empty when it is not installed.
QString officeProgram();
// What to tell the operator when it is missing.
QString officeMissingMessage();

// Converts the document to PDF at pdfPath (replaced when there). False with the
// message to show when LibreOffice is missing or the conversion fails.
bool convertToPdf(const QString& docxPath, const QString& pdfPath, QString* error = nullptr);

// Prints the document on the default printer.
bool printDocument(const QString& docxPath, QString* error = nullptr);

// Hands the file to the desktop's mail program as an attachment.
bool mailDocument(const QString& path, QString* error = nullptr);

}  // namespace kelvane
