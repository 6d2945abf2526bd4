#pragma once

#include <QString>

namespace kelvane {

// Display text of a number by a pattern: "0", "0.00", "#,##0", "#,##0.00" (any
// number of decimals), with any text before or after the digits kept as written
// ("共0期" shows 12 as "共12期"). Rounds half away from zero on the number's shortest
// decimal text, so 2.675 shows as "2.68" although the double is slightly less.
QString formatNumber(double value, const QString& pattern);

// The one money text of inputs, labels and messages: "0.00" (1234.5 -> "1234.50").
QString moneyText(double value);
// Money in whole yuan, as repayment notes and interest memos carry it: "0".
QString wholeMoneyText(double value);

// The value a text in a pattern's format reads back as (display rounding applied).
double roundForDisplay(double value, int decimals);

// Rounding to an integer inside calculations: halves go to the even neighbour.
double roundHalfEven(double value);

}  // namespace kelvane
