// The FLTK backend's side of the accessibility bridge: loads the bridge
// plugin when the session wants it, describes our forms and controls to it
// from the model (gui/accessibility/accessible_model.h) and the widgets'
// places, runs its loop from ours, and tells it what changed. Until it is
// loaded every call here returns at once.
#pragma once

#include <string>
#include <vector>

#include "gui/gui.h"

class Fl_Button;
class Fl_Widget;
class Fl_Window;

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

// A message box, which is no form of the model: its window (titled), the
// widget showing its text and the text as given (its lines unbroken), and
// its buttons, while it is up. A button's action answers as its click does.
void MessageBoxShown(Fl_Window& window, Fl_Widget& text_widget, std::string text,
                     const std::vector<Fl_Button*>& buttons);
void MessageBoxClosed(Fl_Window& window);

}  // namespace kestrova::gui::fltk::accessibility
