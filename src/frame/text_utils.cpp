/*
 * Small text helpers: reading masked number text, checking mobile numbers, left padding, looking
 * up list entries and filling the first placeholder. Each one depends only on its arguments and
 * keeps no shared state.
 */
#include "frame/text_utils.h"

namespace kelvane {

QString NormalizeNumberText(const QString& text) {
    QString out = text;
    // Spaces go first, so " . " also matches the bare-point cases below. "0.0" has no trailing
    // point, so the chop then leaves it alone.
    out.remove(u' ');
    if (out == QLatin1String(".") || out == QLatin1String(".0"))
        out = QStringLiteral("0.0");
    if (out.endsWith(u'.'))
        out.chop(1);
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

bool IsMobileNumber(const QString& text) {
    const QString number = text.trimmed();
    // Length and the leading "1" are checked first, so toLongLong below only ever sees 11 digits
    // and cannot overflow.
    if (number.size() != 11 || !number.startsWith(u'1'))
        return false;
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const qlonglong value = number.toLongLong();
    // 12345678901 passes the digit checks but fails here, below 13000000000; 13800000000 passes.
    return value >= 13000000000LL && value <= 18999999999LL;
}

QString PadZeroLeft(const QString& text, int width) {
    return text.rightJustified(width, u'0');
}

int FindListItem(const QStringList& list, const QString& text, bool prefix) {
    for (int i = 0; i < list.size(); ++i) {
        if (prefix ? list[i].startsWith(text) : list[i] == text)
            return i;
    }
    return -1;
}

QString ReplaceFirst(const QString& text, const QString& placeholder, const QString& value) {
    // An empty placeholder counts as not found, so value is never inserted at position 0.
    const qsizetype at = placeholder.isEmpty() ? -1 : text.indexOf(placeholder);
    if (at < 0)
        return text;
    QString out = text;
    return out.replace(at, placeholder.size(), value);
}

}  // namespace kelvane
