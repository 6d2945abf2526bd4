#pragma once

namespace kelvane {

// Chinese as the locale of numbers and dates, and for Qt's own texts (standard
// buttons and dialogs), so that they speak like the rest of the program. Call
// once after the application object exists.
void useChineseTexts();

}  // namespace kelvane
