// A click the user made on a native button, passed to the model.
#pragma once

#include <functional>
#include <optional>

#include "gui/gui.h"

namespace kestrova::gui {

// Runs `control`'s click. The model decides a check box's or option
// button's value (an option already selected stays so), whatever the native
// button did on its own; returns that value for the native button to show.
// The handler may have destroyed the control's window: `look_again` gives
// the control if it still exists, else null, and then nothing is returned.
std::optional<int> UserClick(Control& control, const std::function<Control*()>& look_again);

}  // namespace kestrova::gui
