#include "gui/accessibility/accessible_model.h"

namespace kestrova::gui::accessibility {
namespace {

// A control is on the screen only while every frame around it is shown.
bool ShownWithContainers(const Control& control) {
  for (const Control* c = &control; c != nullptr; c = c->container()) {
    if (!c->visible()) return false;
  }
  return true;
}

bool EnabledWithContainers(const Control& control) {
  for (const Control* c = &control; c != nullptr; c = c->container()) {
    if (!c->enabled()) return false;
  }
  return true;
}

}  // namespace

std::string CaptionName(const std::string& caption) {
  // "&&" stands for an ampersand; a lone '&' marks the access key.
  std::string plain;
  plain.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
    } else if (caption[i] == '&') {
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

KestrovaRole RoleOf(const Control& control) {
  return RoleOfKind(control.kind(), control.takes_focus());
}

KestrovaRole RoleOfKind(ControlKind kind, bool takes_focus) {
  switch (kind) {
    case ControlKind::kLabel:
      return takes_focus ? kKestrovaRoleLink : kKestrovaRoleLabel;
    case ControlKind::kCommandButton:
      return kKestrovaRolePushButton;
    case ControlKind::kCheckBox:
      return kKestrovaRoleCheckBox;
    case ControlKind::kOptionButton:
      return kKestrovaRoleRadioButton;
    case ControlKind::kTextBox:
      return kKestrovaRoleTextEntry;
    case ControlKind::kFrame:
      return kKestrovaRolePanel;
    case ControlKind::kChart:
      return kKestrovaRoleImage;
  }
  return kKestrovaRoleLabel;
}

KestrovaRole RoleOf(const Form& form) {
  return form.role == WindowRole::kDialog ? kKestrovaRoleDialog : kKestrovaRoleWindow;
}

std::string NameOf(const Control& control) {
  switch (control.kind()) {
    case ControlKind::kTextBox:
      return control.accessible_name();
    case ControlKind::kChart:
      return control.chart().description;
    default:
      if (!control.accessible_name().empty()) return control.accessible_name();
      return CaptionName(control.text());
  }
}

std::string NameOf(const Form& form) { return form.caption(); }

std::string DescriptionOf(const Control& control) {
  // A chart's tooltip away from its bars is its text alternative again.
  if (control.tooltip() == NameOf(control)) return {};
  return control.tooltip();
}

unsigned StatesOf(const Control& control, bool form_active) {
  unsigned states = 0;
  const bool shown = ShownWithContainers(control);
  if (shown) states |= kKestrovaStateVisible;
  if (shown && control.form().on_screen()) states |= kKestrovaStateShowing;
  if (EnabledWithContainers(control)) states |= kKestrovaStateEnabled;
  if (control.takes_focus()) states |= kKestrovaStateFocusable;
  if (form_active && control.form().focus() == &control) states |= kKestrovaStateFocused;
  switch (control.kind()) {
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
      states |= kKestrovaStateCheckable;
      if (control.value() != 0) states |= kKestrovaStateChecked;
      break;
    case ControlKind::kTextBox:
      if (control.enabled()) states |= kKestrovaStateEditable;
      break;
    default:
      break;
  }
  return states;
}

unsigned StatesOf(const Form& form, bool form_active) {
  unsigned states = kKestrovaStateEnabled;
  if (form.visible()) states |= kKestrovaStateVisible;
  if (form.on_screen()) states |= kKestrovaStateShowing;
  if (form_active) states |= kKestrovaStateActive;
  return states;
}

std::vector<Control*> ChildrenOf(const Form& form, const Control* container) {
  std::vector<Control*> children;
  for (const auto& control : form.controls()) {
    if (control->container() == container) children.push_back(control.get());
  }
  return children;
}

std::vector<std::string> ActionsOf(const Control& control) {
  return ActionsOfKind(control.kind(), control.takes_focus());
}

std::vector<std::string> ActionsOfKind(ControlKind kind, bool takes_focus) {
  switch (kind) {
    case ControlKind::kCommandButton:
      return {"press"};
    case ControlKind::kCheckBox:
      return {"toggle"};
    case ControlKind::kOptionButton:
      return {"select"};
    case ControlKind::kLabel:
      if (takes_focus) return {"activate"};
      return {};
    default:
      return {};
  }
}

bool DoAction(Control& control, int index) {
  if (index < 0 || index >= static_cast<int>(ActionsOf(control).size())) return false;
  if (!EnabledWithContainers(control)) return false;
  control.Click();
  return true;
}

bool SetTextAsUser(Control& control, const std::string& text) {
  if (control.kind() != ControlKind::kTextBox || !EnabledWithContainers(control)) return false;
  control.SetText(text);
  return true;
}

}  // namespace kestrova::gui::accessibility
