// Our window-and-control layer on FLTK 1.3: forms become FLTK windows,
// controls FLTK widgets, timers timerfds on the boot clock; what FLTK leaves
// to the window system goes through a WindowSystem (window_system.h). The model stays the
// source of truth: every change is mirrored onto the widget, and the user's
// actions are reported back to the model.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/fltk/window_system.h"
#include "gui/gui.h"

class Fl_Widget;
class Fl_Window;

namespace kestrova::gui::fltk {

class FormWindow;
struct FormState;
struct TimerState;

class FltkBackend : public Backend {
 public:
  // Opens the display. `dpi` 0 takes the screen's own (see ScreenDpi);
  // tests pass another to see the scaling. `system` must outlive it.
  explicit FltkBackend(WindowSystem& system, double dpi = 0);
  ~FltkBackend() override;

  // What the window system allows.
  BackendCapabilities Capabilities() const override { return system_.Capabilities(); }

  double dpi() const { return dpi_; }

  // Names the program's main window (gui::SetMainForm).
  void SetMainForm(const Form& form) { gui::SetMainForm(&form); }

  // The FLTK window of a realised form, else null; for tests.
  static Fl_Window* WindowOf(const Form& form);

  void FormChanged(Form& form, Property property) override;
  void ControlChanged(Control& control, Property property) override;
  void TimerChanged(Timer& timer) override;
  void Show(Form& form) override;
  void ShowModal(Form& form) override;
  void Hide(Form& form) override;
  void Destroy(Form& form) override;
  void BeginMoveDrag(Form& form) override;
  int ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                  MessageIcon icon) override;
  std::vector<Rect> ScreenRects() override;
  void Refresh(Control& control) override;

 private:
  // Split by job: forms (forms.cpp), controls (controls.cpp), the system's
  // events and the manager's move (event_loop.cpp), timers (timers.cpp);
  // the state they share is in form_state.h.
  int Px(int twips) const;
  bool IsDialog(const Form& form) const;
  // The realised form a dialog (or, for null, a message box) opened now
  // belongs to (gui::OwnerFor), else null.
  std::shared_ptr<FormState> OwnerStateFor(const Form* dialog) const;

  FormState& Realise(Form& form);
  // Maps the window (or raises it) and, for a new native window, tells the
  // window manager about its frame and state.
  void MapWindow(FormState& state);
  void ApplyFormRect(FormState& state);
  // Gives the form's focused control the keyboard focus, if it is shown.
  void ApplyFocus(FormState& state);
  void ReportMove(FormState& state);
  void UpdateTitle(FormState& state);
  static void OnWindowClose(Fl_Widget* window, void* data);

  void RealiseControl(Control& control);
  void ApplyControl(Control& control, Property property);
  void PlaceControl(Control& control);
  void AlignLabel(Control& control);

  static int OnSystemEvent(void* event, void* data);

  static void Arm(TimerState& state, int interval_ms);
  static void OnTimerFd(int fd, void* data);

  WindowSystem& system_;
  double dpi_;
  // The window a manager move was asked for, until the manager takes the
  // pointer or the button comes back to us.
  NativeId pending_move_ = 0;
};

}  // namespace kestrova::gui::fltk
