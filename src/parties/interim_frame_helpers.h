#pragma once

// Stand-ins for shared frame helpers that other work brings (the login password
// prompt, the list export to a spreadsheet, the number-text and file-extension
// helpers, Enter-to-next-input). Each is called from exactly one place in this
// subsystem's code, so swapping in the shared routine is a one-line change per
// function. REPLACE when the shared frame routines land.

#include <QString>

class QAbstractItemModel;
class QWidget;

namespace kelvane {

// REPLACE with frame's InputPassword(caption, hint): the typed text, also when
// the prompt was cancelled.
QString interimInputPassword(QWidget* parent, const QString& caption, const QString& hint);

// REPLACE with frame's ExportGridToFile: writes the visible rows of the model to
// DB/tmp<yyMMddHHmmss>.xlsx and opens it with the default program. Returns the
// written path, empty on failure.
QString interimExportGridToFile(const QString& title, const QAbstractItemModel& model);

// REPLACE with frame's NormalizeNumberText.
QString interimNormalizeNumberText(const QString& text);

// REPLACE with frame's FileExtOf.
QString interimFileExtOf(const QString& path);

// REPLACE with frame's Enter-moves-focus helper: Enter in a single-line input
// moves to the next input; in a multi-line input only Ctrl+Enter does.
void interimEnterMovesFocus(QWidget* window);

}  // namespace kelvane
