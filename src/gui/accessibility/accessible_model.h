// What a screen reader learns of our windows and controls, read from the
// model: one mapping from a control's kind to its role, its name, its
// states and the actions a user has on it. Toolkit-free; the backend adds
// only where things stand on the screen and which window is active.
#pragma once

#include <string>
#include <vector>

#include "gui/accessibility/bridge_interface.h"
#include "gui/gui.h"

namespace kestrova::gui::accessibility {

// The one mapping from a kind of control to its role and actions; a
// control that is no part of the model (a message box's button) gets them
// by its kind too.
KestrovaRole RoleOfKind(ControlKind kind, bool takes_focus);
std::vector<std::string> ActionsOfKind(ControlKind kind, bool takes_focus);

// A caption as a screen reader says it: without its access-key marks
// ("&OK" is "OK", "&&" an ampersand).
std::string CaptionName(const std::string& caption);

KestrovaRole RoleOf(const Control& control);
KestrovaRole RoleOf(const Form& form);

// The caption without its access-key marks ("&OK" is "OK"); a text box's
// accessible name; a chart's text alternative.
std::string NameOf(const Control& control);
std::string NameOf(const Form& form);

// What the control's tooltip says, unless it only repeats the name.
std::string DescriptionOf(const Control& control);

// `form_active`: its window has the keyboard focus.
unsigned StatesOf(const Control& control, bool form_active);
unsigned StatesOf(const Form& form, bool form_active);

// The controls that sit directly in `container` (null: the form itself),
// in the form's order.
std::vector<Control*> ChildrenOf(const Form& form, const Control* container);

// The names of the actions a user has on the control, in order.
std::vector<std::string> ActionsOf(const Control& control);
// Does action `index` as a click would; false for no such action or a
// control that ignores it now (disabled).
bool DoAction(Control& control, int index);
// Puts `text` into a text box as if typed; false for other kinds.
bool SetTextAsUser(Control& control, const std::string& text);

}  // namespace kestrova::gui::accessibility
