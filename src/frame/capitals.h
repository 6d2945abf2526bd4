#pragma once

#include <QString>

namespace kelvane {

// An amount in Chinese capital numerals as contract reports print it
// ("贰仟叁佰肆拾伍圆陆角"); negative amounts start with "欠", zero gives "".
// Whole amounts whose units digit is 0 end without "圆" ("贰拾壹万"); when such an
// amount has jiao or fen, "圆" is written so the cents cannot be read as part of
// the whole yuan ("壹拾圆伍角", not "壹拾伍角").
QString AmountToCapitals(double amount);

// An amount in Chinese capital numerals as contract documents write it, ending
// in "整" ("壹拾万零壹佰元整"). Covers 0 to 999,999,999.99 after rounding to fen;
// outside that range the result is empty.
QString AmountToCapitalsZheng(double amount);

}  // namespace kelvane
