/*
 * Joins the placeholder list into exchange-file text, each entry as "placeholder=value" and a
 * newline; an empty list gives an empty string.
 */
#include "frame/placeholder_list.h"

namespace kelvane {

QString placeholderListText(const PlaceholderList& list) {
    QString text;
    for (const PlaceholderValue& entry : list)
        text += entry.placeholder + QLatin1Char('=') + entry.value + QLatin1Char('\n');
    return text;
}

}  // namespace kelvane
