// A backend with no screen: it records what the windows asked of it and
// answers message boxes from a script. The default backend, and the one the
// form tests run against.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui {

class HeadlessBackend : public Backend {
 public:
  struct MessageBoxCall {
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
    std::string owner;  // the name of the form it belongs to (OpeningForm), or empty
  };

  // One screen of 1280 x 1024 pixels at 96 dpi.
  static constexpr Rect kScreen{0, 0, 1280 * 15, 1024 * 15};

  // Answers for the coming message boxes, in order. With none queued, an OK
  // box answers kAnswerOk and a Yes/No box kAnswerNo.
  void QueueAnswer(int answer) { answers_.push_back(answer); }

  // Every message box shown so far, oldest first.
  const std::vector<MessageBoxCall>& message_boxes() const { return message_boxes_; }

  // What the windows asked for, oldest first, one line each: "show frmMain",
  // "modal frmStats", "hide frmOptions", "destroy frmStats", "drag frmMain",
  // "topmost frmMain 1" (or 0). Changes of other properties are not logged.
  const std::vector<std::string>& events() const { return events_; }
  // How many logged events equal `event`.
  int Count(std::string_view event) const;

  // Forgets the log, the boxes and the queued answers.
  void Clear();

  void set_screens(std::vector<Rect> screens) { screens_ = std::move(screens); }

  // Stands in for a system that keeps placing or stacking to itself; it
  // then takes on no top-most state as it realises a form.
  void set_capabilities(BackendCapabilities capabilities) { capabilities_ = capabilities; }
  BackendCapabilities Capabilities() const override { return capabilities_; }

  void FormChanged(Form& form, Property property) override;
  void ControlChanged(Control& control, Property property) override;
  void TimerChanged(Timer& timer) override;
  void Show(Form& form) override;
  // Returns at once, leaving the form shown.
  void ShowModal(Form& form) override;
  void Hide(Form& form) override;
  void Destroy(Form& form) override;
  void BeginMoveDrag(Form& form) override;
  int ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                  MessageIcon icon) override;
  std::vector<Rect> ScreenRects() override { return screens_; }
  void Refresh(Control& control) override;

 private:
  void Realise(Form& form);

  std::deque<int> answers_;
  std::vector<MessageBoxCall> message_boxes_;
  std::vector<std::string> events_;
  std::vector<Rect> screens_{kScreen};
  BackendCapabilities capabilities_;
};

}  // namespace kestrova::gui
