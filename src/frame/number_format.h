#pragma once

#include <QString>

namespace kelvane {

// Display text of a number by a pattern: "0", "0.00", "#,##0", "#,##0.00" (any
// number of decimals). Rounds half away from zero on the number's shortest
// decimal text, so 2.675 shows as "2.68" although the double is slightly less.
QString formatNumber(double value, const QString& pattern);

// The value a text in a pattern's format reads back as (display rounding applied).
double roundForDisplay(double value, int decimals);

// An amount as the dialogs show it, "0.00".
QString moneyText(double value);

// Rounding to an integer inside calculations: halves go to the even neighbour.
double roundHalfEven(double value);

}  // namespace kelvane
