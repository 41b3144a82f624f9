#include "gui/headless_backend.h"

#include <algorithm>

namespace kestrova::gui {

int HeadlessBackend::Count(std::string_view event) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

void HeadlessBackend::Clear() {
  answers_.clear();
  message_boxes_.clear();
  events_.clear();
}

void HeadlessBackend::Realise(Form& form) {
  if (form.native != nullptr) return;
  // Any non-null mark will do: nothing here looks inside it.
  form.native = this;
  // As a screen backend would, take on what was set before.
  if (form.top_most() && capabilities_.keep_on_top) {
    events_.push_back("topmost " + form.name() + " 1");
  }
}

void HeadlessBackend::FormChanged(Form& form, Property property) {
  if (property == Property::kTopMost) {
    events_.push_back("topmost " + form.name() + (form.top_most() ? " 1" : " 0"));
  }
}

void HeadlessBackend::ControlChanged(Control&, Property) {}

void HeadlessBackend::TimerChanged(Timer&) {}

void HeadlessBackend::Show(Form& form) {
  Realise(form);
  events_.push_back("show " + form.name());
}

void HeadlessBackend::ShowModal(Form& form) {
  Realise(form);
  events_.push_back("modal " + form.name());
}

void HeadlessBackend::Hide(Form& form) { events_.push_back("hide " + form.name()); }

void HeadlessBackend::Destroy(Form& form) {
  events_.push_back("destroy " + form.name());
  form.native = nullptr;
}

void HeadlessBackend::BeginMoveDrag(Form& form) { events_.push_back("drag " + form.name()); }

void HeadlessBackend::Refresh(Control& control) {
  // What the screen would show at this moment.
  events_.push_back("refresh " + control.name() + " " + control.text());
}

int HeadlessBackend::ShowMessage(const std::string& text, const std::string& title,
                                 MessageButtons buttons, MessageIcon icon) {
  const Form* owner = OpeningForm();
  message_boxes_.push_back({text, title, buttons, icon, owner != nullptr ? owner->name() : ""});
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return buttons == MessageButtons::kOk ? kAnswerOk : kAnswerNo;
}

}  // namespace kestrova::gui
