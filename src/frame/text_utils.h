#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

// Text of a masked number input made readable as a number: spaces removed, an
// empty text "0", a bare point "0.0", a trailing point dropped ("12." -> "12").
QString NormalizeNumberText(const QString& text);

// True for an 11-digit mainland mobile number from 13000000000 to 18999999999
// (surrounding spaces ignored).
bool IsMobileNumber(const QString& text);

// Prefixes "0" until the text is at least width characters long.
QString PadZeroLeft(const QString& text, int width);

// Index of the first entry equal to text, or (prefix) beginning with it; -1 when none.
int FindListItem(const QStringList& list, const QString& text, bool prefix);

// The text with the first occurrence of placeholder replaced by value; the text
// unchanged when the placeholder does not occur.
QString ReplaceFirst(const QString& text, const QString& placeholder, const QString& value);

}  // namespace kelvane
