#include "gui/win32/keys.h"

#include <optional>

namespace kestrova::gui::win32 {
namespace {

bool Down(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

std::optional<Key> KeyOf(WPARAM virtual_key, bool shift, bool control, bool alt) {
  if (control) return std::nullopt;
  if (virtual_key == VK_F10 && shift && !alt) return Key::kContextMenu;
  if (alt) return std::nullopt;
  switch (virtual_key) {
    case VK_TAB:
      return shift ? Key::kBackTab : Key::kTab;
    case VK_RETURN:
      return Key::kEnter;
    case VK_ESCAPE:
      return Key::kEscape;
    case VK_APPS:
      return Key::kContextMenu;
    default:
      break;
  }
  if (shift) return std::nullopt;
  switch (virtual_key) {
    case VK_SPACE:
      return Key::kSpace;
    case VK_UP:
      return Key::kUp;
    case VK_DOWN:
      return Key::kDown;
    case VK_LEFT:
      return Key::kLeft;
    case VK_RIGHT:
      return Key::kRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool OfferKey(const MSG& message, Form& form, Control* focused) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const bool shift = Down(VK_SHIFT);
  const bool control = Down(VK_CONTROL);
  const bool alt = (message.lParam & (1 << 29)) != 0;  // the context code: Alt is down
  form.FocusedByUser(focused);
  if (const std::optional<Key> key = KeyOf(message.wParam, shift, control, alt)) {
    return form.KeyPressed(*key);
  }
  const WPARAM letter = message.wParam;
  const bool alphanumeric = (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
  if (!alphanumeric || control || shift) return false;
  if (form.AccessKeyPressed(static_cast<char>(letter), alt)) return true;
  // A letter alone away from a text box means nothing here; with Alt the
  // system may still want it (the window menu).
  return !alt && (focused == nullptr || focused->kind() != ControlKind::kTextBox);
}

}  // namespace kestrova::gui::win32
