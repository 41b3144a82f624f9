// The FLTK backend's side of the accessibility bridge: loads the bridge
// plugin when the session wants it, describes our forms and controls to it
// from the model (gui/accessibility/accessible_model.h) and the widgets'
// places, runs its loop from ours, and tells it what changed. Until it is
// loaded every call here returns at once.
#pragma once

#include "gui/gui.h"

namespace kestrova::gui::fltk::accessibility {

// Loads the bridge when the session wants it (SessionWantsAccessibility),
// from beside the program or its plugin folder. True once loaded.
bool StartIfWanted();
bool Started();

// What the backend sees happen.
void FormShown(Form& form);
void FormHidden(Form& form);
void FormDestroyed(Form& form);
void ControlChanged(Control& control, Property property);

}  // namespace kestrova::gui::fltk::accessibility
