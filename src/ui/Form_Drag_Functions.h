// Moving a window that has no title bar.
#pragma once

#include "gui/gui.h"

namespace kestrova {

// Hands the window to the system's move, as if its title bar had been
// grabbed: it follows the mouse until the button is released. Call it from
// a left-button press over the window.
void subDragForm(gui::Form& form);

}  // namespace kestrova
