#include "gui/title_source.h"

namespace kestrova::gui {

const std::string& TitleSource::TitleOf(const Form& form) const {
  return control_ != nullptr && &control_->form() == &form ? control_->text() : form.caption();
}

void TitleSource::Forget(const Form& form) {
  if (control_ != nullptr && &control_->form() == &form) control_ = nullptr;
}

}  // namespace kestrova::gui
