/*
 * Range checks against the bounds declared in input_limits.h; each returns false outside them.
 */
#include "frame/input_limits.h"

#include <cmath>

namespace kelvane {

bool dateInRange(const QDate& date) {
    return date.isValid() && date >= kEarliestDate && date <= kLatestDate;
}

bool amountInRange(double value) {
    // isfinite rules out NaN and infinities before the bounds are compared; -0.0 passes because it
    // equals 0.
    return std::isfinite(value) && value >= 0 && value <= kMaxAmount;
}

bool rateInRange(double value) {
    return std::isfinite(value) && value >= 0 && value <= kMaxRate;
}

}  // namespace kelvane
