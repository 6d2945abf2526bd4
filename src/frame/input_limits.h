#pragma once

#include <QDate>
#include <QString>

namespace kelvane {

// Bounds of what operators, scripts and files may bring into the system.
// Dates keep four-digit years so that their stored text sorts as dates do.
inline const QDate kEarliestDate{1900, 1, 1};
inline const QDate kLatestDate{9999, 12, 31};
// The widest amount mask of the windows: twelve digits before the point.
inline constexpr double kMaxAmount = 999999999999.99;
// The rate mask "999.99999": percent per rate unit.
inline constexpr double kMaxRate = 999.99999;

inline const QString kDateOutOfRange = QStringLiteral("日期必须在1900-01-01至9999-12-31之间！");
inline const QString kAmountOutOfRange = QStringLiteral("金额必须在0至999999999999.99之间！");
inline const QString kRateOutOfRange = QStringLiteral("利率必须在0至999.99999之间！");
inline const QString kNotFiniteResult =
    QStringLiteral("计算结果超出了数值范围，请检查金额和利率！");

// A valid date from kEarliestDate to kLatestDate.
bool dateInRange(const QDate& date);
// A finite value from 0 to the maximum.
bool amountInRange(double value);
bool rateInRange(double value);

}  // namespace kelvane
