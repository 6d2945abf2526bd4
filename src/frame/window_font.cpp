/*
 * Gives a window the point size held in the process state, then fits the window within the screen.
 */
#include "frame/window_font.h"

#include <QWidget>

#include "frame/process_state.h"
#include "frame/screen_fit.h"

namespace kelvane {

void applyProgramFont(QWidget* window) {
    QFont f = window->font();
    f.setPointSize(state().fontSize);
    window->setFont(f);
    keepWithinScreen(window);
}

}  // namespace kelvane
