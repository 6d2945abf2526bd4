#pragma once

class QWidget;

namespace kelvane {

// Every window takes the program's font size (small 9 or large 11) when it is
// created, and opens within the screen's free area (frame/screen_fit.h).
void applyProgramFont(QWidget* window);

}  // namespace kelvane
