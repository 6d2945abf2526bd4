#pragma once

class QWidget;

namespace kelvane {

// Every window takes the program's font size (small 9 or large 11) when it is created.
void applyProgramFont(QWidget* window);

}  // namespace kelvane
