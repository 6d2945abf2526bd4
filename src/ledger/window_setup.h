#pragma once

class QWidget;

namespace kelvane {

// Font size of the ledger windows, from the program's font mode.
void applyLedgerFont(QWidget* window);

// Enter in a single-line input of the window moves the focus to the next input.
void moveFocusOnEnter(QWidget* window);

}  // namespace kelvane
