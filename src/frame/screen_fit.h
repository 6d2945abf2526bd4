#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace kelvane {

// Room the window frame takes around a window's contents where the window system
// cannot tell before the first show: a title bar and thin borders.
inline constexpr QSize kWindowFrameAllowance{8, 34};

// The size a window opens at on a screen whose free area (without the taskbar) is
// `available`: the size it asks for, cut to that area less the frame, and never
// below the window's minimum.
QSize openingSize(const QWidget* window, const QRect& available);

// From its first show on, the window opens at its opening size on its screen, so
// that its buttons can be reached on a laptop screen as on a large one.
void keepWithinScreen(QWidget* window);

}  // namespace kelvane
