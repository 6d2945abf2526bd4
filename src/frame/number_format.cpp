/*
 * Turns doubles into display text using a small pattern language: the characters after the dot set
 * the number of decimals, and any comma turns on thousands grouping. All display rounding works on
 * the digit string that to_chars produces in fixed form, so it follows the shortest decimal text
 * of the number, not its exact binary value. formatNumber, moneyText and roundForDisplay all share
 * roundedDigits, while roundHalfEven works on the double directly.
 */
#include "frame/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelvane {

namespace {

// Digits of |value| rounded half away from zero to `decimals` places, as text
// without sign, e.g. "1234.57".
std::string roundedDigits(double value, int decimals) {
    char buffer[400];
    const auto res =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string text(buffer, res.ptr);
    const auto dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // The first dropped digit decides the rounding: 2.675 at 2 decimals gives fraction "675", and
    // fraction[2] is '5', so the value rounds up.
    const bool roundUp = int(fraction.size()) > decimals && fraction[size_t(decimals)] >= '5';
    fraction.resize(size_t(decimals), '0');
    std::string digits = whole + fraction;
    // The carry runs right to left over the joined digits. For 99.995 at 2 decimals, "9999" turns
    // into "0000" and a '1' is put in front, giving "10000", which splits as "100.00".
    if (roundUp) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[size_t(i)] == '9') {
            digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[size_t(i)];
    }
    const size_t wholeLength = digits.size() - size_t(decimals);
    std::string out = digits.substr(0, wholeLength);
    if (decimals > 0)
        out += '.' + digits.substr(wholeLength);
    return out;
}

std::string grouped(const std::string& whole) {
    std::string out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += whole[size_t(i)];
    }
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    if (!std::isfinite(value))
        return QString();
    const int dot = int(pattern.indexOf(u'.'));
    // Every character after the dot counts as a decimal place, so "#,##0.00" gives 2 and a pattern
    // without a dot gives 0.
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    const bool grouping = pattern.contains(u',');
    std::string digits = roundedDigits(value, decimals);
    const auto point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    const std::string rest = point == std::string::npos ? std::string() : digits.substr(point);
    if (grouping)
        whole = grouped(whole);
    // A result that rounds to zero gets no minus sign, so -0.004 with "0.00" shows as "0.00".
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    const std::string sign = (value < 0 && !zero) ? "-" : "";
    return QString::fromStdString(sign + whole + rest);
}

double roundForDisplay(double value, int decimals) {
    const std::string digits = roundedDigits(value, decimals);
    // Parses the rounded text back and puts the sign back on, so 2.675 at 2 decimals returns the
    // double nearest 2.68.
    const double magnitude = std::stod(digits);
    return value < 0 ? -magnitude : magnitude;
}

double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    // An exact half goes to the even integer: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

QString moneyText(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace kelvane
