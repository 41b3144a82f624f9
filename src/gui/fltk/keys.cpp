#include "gui/fltk/keys.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cctype>
#include <optional>

#include "gui/fltk/widgets.h"
#include "gui/gui.h"
#include "gui/key_press_owner.h"

namespace kestrova::gui::fltk {
namespace {

// The form window the keyboard is in, and the control focused in it (null
// for the window itself).
FormWindow* KeyboardWindow(Fl_Window* event_window, Control*& focused) {
  Fl_Widget* focus = Fl::focus();
  Fl_Window* top = focus != nullptr ? focus->top_window() : event_window;
  auto* window = dynamic_cast<FormWindow*>(top);
  if (window == nullptr || window->form == nullptr) return nullptr;
  if (Fl::modal() != nullptr && Fl::modal() != window) return nullptr;
  focused = focus != nullptr && focus != window ? ControlOf(focus) : nullptr;
  return window;
}

std::optional<Key> KeyOfEvent(int key, int modifiers) {
  const bool plain = (modifiers & ~FL_SHIFT) == 0;
  const bool shift = (modifiers & FL_SHIFT) != 0;
  if (!plain) return std::nullopt;
  switch (key) {
    case FL_Tab:
      return shift ? Key::kBackTab : Key::kTab;
    case FL_Enter:
    case FL_KP_Enter:
      return Key::kEnter;
    case FL_Escape:
      return Key::kEscape;
    case FL_Menu:
      return Key::kContextMenu;
    case FL_F + 10:
      return shift ? std::optional<Key>(Key::kContextMenu) : std::nullopt;
    default:
      break;
  }
  if (shift) return std::nullopt;
  switch (key) {
    case ' ':
      return Key::kSpace;
    case FL_Up:
      return Key::kUp;
    case FL_Down:
      return Key::kDown;
    case FL_Left:
      return Key::kLeft;
    case FL_Right:
      return Key::kRight;
    default:
      return std::nullopt;
  }
}

// True when the model used the key; it may have destroyed the window.
bool OfferKey(Fl_Window* event_window) {
  Control* focused = nullptr;
  FormWindow* window = KeyboardWindow(event_window, focused);
  if (window == nullptr) return false;
  Form& form = *window->form;
  form.FocusedByUser(focused);

  const int key = Fl::event_key();
  const int modifiers = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  if (const std::optional<Key> model_key = KeyOfEvent(key, modifiers)) {
    return form.KeyPressed(*model_key);
  }
  if (key < 0x80 && std::isalnum(key) && (modifiers == FL_ALT || modifiers == 0)) {
    if (form.AccessKeyPressed(static_cast<char>(key), modifiers == FL_ALT)) return true;
    // FLTK's own shortcuts would find the same letters; only a text box
    // takes a letter the model leaves.
    return modifiers == FL_ALT || (focused == nullptr || focused->kind() != ControlKind::kTextBox);
  }
  return false;
}

// After a click: the model learns where the focus went.
void ReportFocus() {
  Fl_Widget* focus = Fl::focus();
  if (focus == nullptr) return;
  auto* window = dynamic_cast<FormWindow*>(focus->top_window());
  if (window == nullptr || window->form == nullptr) return;
  window->form->FocusedByUser(focus != window ? ControlOf(focus) : nullptr);
}

// A press that closed its window (or opened this one) is not this window's:
// its repeats and release go nowhere. X gives no repeat flag, and sends a
// release before each repeat (FLTK drops it only when the repeat is already
// read): a release of a key the server still has down is such a one, and a
// press of the key we saw go down and not come up is a repeat. A release can
// go to another program, though: when one of our windows takes the focus or
// a click, a key the server has up is no longer held.
bool BelongsHere(int event, Fl_Window* window) {
  static KeyPressOwner owner;
  const void* top = window != nullptr ? window->top_window() : nullptr;
  const int key = Fl::event_key();
  switch (event) {
    case FL_KEYBOARD:
      return owner.Down(key, top, owner.Holds(key));
    case FL_KEYUP:
      return owner.Up(key, top, Fl::get_key(key) != 0);
    case FL_FOCUS:
    case FL_PUSH:
      if (owner.held_key() != 0 && !Fl::get_key(owner.held_key())) owner.Forget();
      return true;
    default:
      return true;
  }
}

int Dispatch(int event, Fl_Window* window) {
  if (!BelongsHere(event, window)) return 1;
  if (event == FL_KEYBOARD && OfferKey(window)) return 1;
  const int handled = Fl::handle_(event, window);
  if (event == FL_PUSH) ReportFocus();
  return handled;
}

}  // namespace

void InstallKeyDispatch() { Fl::event_dispatch(Dispatch); }

}  // namespace kestrova::gui::fltk
