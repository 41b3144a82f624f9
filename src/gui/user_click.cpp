#include "gui/user_click.h"

namespace kestrova::gui {

std::optional<int> UserClick(Control& control, const std::function<Control*()>& look_again) {
  control.Click();
  const Control* still = look_again();
  if (still == nullptr) return std::nullopt;
  if (still->kind() != ControlKind::kCheckBox && still->kind() != ControlKind::kOptionButton) {
    return std::nullopt;
  }
  return still->value();
}

}  // namespace kestrova::gui
