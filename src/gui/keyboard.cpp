// The keyboard in our windows, decided once for every backend: which
// controls it reaches and in what order, where the focus starts, what
// Enter, Escape, Space, the arrows and the access keys do.

#include <cctype>
#include <vector>

#include "gui/gui.h"
#include "gui/placement.h"

namespace kestrova::gui {
namespace {

bool IsButtonLike(const Control& control) {
  return control.kind() == ControlKind::kCommandButton ||
         control.kind() == ControlKind::kCheckBox || control.kind() == ControlKind::kOptionButton;
}

// Shown and enabled, with every frame around it.
bool Usable(const Control& control) {
  for (const Control* c = &control; c != nullptr; c = c->container()) {
    if (!c->visible() || !c->enabled()) return false;
  }
  return true;
}

// Inside the window's client area: a control past the edge of a narrowed
// window cannot be seen, so the keyboard must not go there.
bool InsideClientArea(const Control& control) {
  const Rect rect = RectInForm(control);
  const Form& form = control.form();
  return rect.left < form.client_width() && rect.top < form.client_height() &&
         rect.left + rect.width > 0 && rect.top + rect.height > 0;
}

// The option buttons of `control`'s group (its container), in order.
std::vector<Control*> GroupOf(const Control& control) {
  std::vector<Control*> group;
  for (const auto& other : control.form().controls()) {
    if (other->kind() == ControlKind::kOptionButton && other->container() == control.container()) {
      group.push_back(other.get());
    }
  }
  return group;
}

}  // namespace

// --- Control ------------------------------------------------------------------

bool Control::takes_focus() const {
  switch (kind_) {
    case ControlKind::kCommandButton:
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
    case ControlKind::kTextBox:
      return true;
    case ControlKind::kLabel:
      return label_takes_focus_;
    default:
      return false;
  }
}

bool Control::IsTabStop() const {
  if (!takes_focus() || !Usable(*this) || !InsideClientArea(*this)) return false;
  if (kind_ != ControlKind::kOptionButton || value_ != 0) return true;
  // With none of the group selected, its first reachable one stands for it.
  const std::vector<Control*> group = GroupOf(*this);
  for (const Control* other : group) {
    if (other->value_ != 0 && Usable(*other)) return false;
  }
  for (const Control* other : group) {
    if (Usable(*other) && InsideClientArea(*other)) return other == this;
  }
  return false;
}

char Control::access_key() const {
  for (size_t i = 0; i + 1 < text_.size(); ++i) {
    if (text_[i] != '&') continue;
    if (text_[i + 1] == '&') {  // "&&" is an ampersand shown
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text_[i + 1])));
  }
  return 0;
}

// --- Form ---------------------------------------------------------------------

void Form::SetFocus(Control* control) {
  if (control == focus_) return;
  focus_ = control;
  Changed(Property::kFocus);
}

void Form::FocusedByUser(Control* control) { focus_ = control; }

Control* Form::FirstFocus() const {
  if (default_button != nullptr && default_button->IsTabStop()) return default_button;
  return NextTabStop(nullptr, false);
}

Control* Form::NextTabStop(const Control* from, bool backward) const {
  const int count = static_cast<int>(controls_.size());
  if (count == 0) return nullptr;
  int start = backward ? count : -1;
  for (int i = 0; i < count; ++i) {
    if (controls_[i].get() == from) start = i;
  }
  for (int step = 1; step <= count; ++step) {
    const int i = ((start + (backward ? -step : step)) % count + count) % count;
    if (controls_[i]->IsTabStop()) return controls_[i].get();
  }
  return nullptr;
}

bool Form::KeyPressed(Key key) {
  if (on_key) {
    const std::function<bool(Key)> handler = on_key;  // it may destroy the form
    if (handler(key)) return true;
  }
  Control* const focused = focus_;
  const bool in_text_box = focused != nullptr && focused->kind() == ControlKind::kTextBox;
  switch (key) {
    case Key::kTab:
    case Key::kBackTab:
      if (Control* next = NextTabStop(focused, key == Key::kBackTab)) SetFocus(next);
      return true;
    case Key::kEnter:
    case Key::kSpace:
      if (focused != nullptr && Usable(*focused) &&
          (focused->kind() == ControlKind::kCommandButton ||
           (focused->kind() == ControlKind::kLabel && focused->takes_focus()) ||
           (key == Key::kSpace && IsButtonLike(*focused)))) {
        focused->Click();
        return true;
      }
      if (key == Key::kSpace) return false;
      if (default_button != nullptr && Usable(*default_button)) {
        default_button->Click();
        return true;
      }
      return false;
    case Key::kEscape:
      if (!escape_closes) return false;
      RequestClose();
      return true;
    case Key::kUp:
    case Key::kDown:
    case Key::kLeft:
    case Key::kRight: {
      if (focused == nullptr || in_text_box) return false;
      const bool backward = key == Key::kUp || key == Key::kLeft;
      if (focused->kind() != ControlKind::kOptionButton) {
        if (Control* next = NextTabStop(focused, backward)) SetFocus(next);
        return true;
      }
      const std::vector<Control*> group = GroupOf(*focused);
      const int count = static_cast<int>(group.size());
      int at = 0;
      for (int i = 0; i < count; ++i) {
        if (group[i] == focused) at = i;
      }
      for (int step = 1; step < count; ++step) {
        Control* next = group[((at + (backward ? -step : step)) % count + count) % count];
        if (!Usable(*next)) continue;
        SetFocus(next);
        next->Click();  // selects it and runs its handler
        return true;
      }
      return true;
    }
    case Key::kContextMenu:
      return false;
  }
  return false;
}

bool Form::AccessKeyPressed(char letter, bool with_alt) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (letter == 0) return false;
  if (!with_alt && focus_ != nullptr && focus_->kind() == ControlKind::kTextBox) return false;
  std::vector<Control*> matches;
  for (const auto& control : controls_) {
    if (control->access_key() == letter && Usable(*control) && InsideClientArea(*control)) {
      matches.push_back(control.get());
    }
  }
  if (matches.empty()) return false;

  Control* target = matches.front();
  if (matches.size() > 1) {
    // The next one after the focus, in the window's order.
    int focus_index = -1;
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
      if (controls_[i].get() == focus_) focus_index = i;
    }
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
      if (i <= focus_index) continue;
      for (Control* match : matches) {
        if (match == controls_[i].get()) {
          target = match;
          i = static_cast<int>(controls_.size());
          break;
        }
      }
    }
  }

  switch (target->kind()) {
    case ControlKind::kLabel:
    case ControlKind::kFrame:
      if (!target->takes_focus()) {
        if (Control* next = NextTabStop(target, false)) SetFocus(next);
        return true;
      }
      break;
    case ControlKind::kTextBox:
      SetFocus(target);
      return true;
    default:
      break;
  }
  if (matches.size() == 1 && target->kind() == ControlKind::kCommandButton) {
    // Pressed where it is: Enter still means what it meant before.
    target->Click();
    return true;
  }
  SetFocus(target);
  if (matches.size() == 1 || target->kind() == ControlKind::kOptionButton) target->Click();
  return true;
}

}  // namespace kestrova::gui
