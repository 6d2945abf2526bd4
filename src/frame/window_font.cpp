#include "frame/window_font.h"

#include <QWidget>

#include "frame/process_state.h"

namespace kelvane {

void applyProgramFont(QWidget* window) {
    QFont f = window->font();
    f.setPointSize(state().fontSize);
    window->setFont(f);
}

}  // namespace kelvane
