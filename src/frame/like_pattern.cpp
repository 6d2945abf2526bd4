/*
 * Builds LIKE patterns from typed text by putting a backslash before each backslash, percent and
 * underscore, then adding wildcard percent signs.
 */
#include "frame/like_pattern.h"

namespace kelvane {

namespace {

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash itself is escaped too: "50%_x" gives "50\%\_x", and likeContaining wraps
        // that as "%50\%\_x%".
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

}  // namespace

QString likeContaining(const QString& text) {
    return u'%' + escaped(text) + u'%';
}

QString likeStartingWith(const QString& text) {
    return escaped(text) + u'%';
}

}  // namespace kelvane
