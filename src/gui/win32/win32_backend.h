// Our window-and-control layer on Win32: forms become top-level windows,
// controls the system's child controls (labels are our own small window
// class), timers the system's timers. The model stays the source of truth:
// every change is mirrored onto the window, and the user's actions are
// reported back to the model.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gui/gui.h"
#include "gui/key_press_owner.h"

namespace kestrova::gui::win32 {

struct FormState;

// The windows a modal window (or message box) disabled while it is up, to
// enable again when it goes.
struct ModalHold {
  bool active = false;
  std::vector<HWND> disabled;
};

class Win32Backend : public Backend {
 public:
  // `dpi` 0: every window at its monitor's own dpi, following it when it
  // moves to a monitor of another dpi. Tests pass one to see the scaling.
  explicit Win32Backend(int dpi = 0);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Runs when the session ends (shut-down or log-off, WM_ENDSESSION), from
  // whichever of our windows hears it first. The program ends there.
  std::function<void()> on_session_end;
  // Runs just before on_session_end when the session ends because the
  // system shuts down or restarts (not a log-off alone).
  std::function<void()> on_system_end;
  // Runs once for each resume from a sleep or hibernation the system
  // announces, before the due timers tick.
  std::function<void()> on_resume;

  // Runs when another start of the program, which then ends, asks this
  // copy to lead the user back to it.
  std::function<void()> on_other_start;

  // Waits for the next message and hands it to its window (keyboard
  // navigation and access keys included). False once the queue is told to
  // quit; the quit stays queued for the outer loops.
  bool PumpMessage();
  // Handles the messages already waiting, then returns.
  void PumpWaiting();

  // For tests: the window of a realised form, the handle of a realised
  // control, the form's tooltip window, and the dpi the form is laid out at.
  static HWND WindowOf(const Form& form);
  static HWND HandleOf(const Control& control);
  static HWND TooltipOf(const Form& form);
  static int DpiOf(const Form& form);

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
  friend LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK MessageWindowProc(HWND, UINT, WPARAM, LPARAM);

  FormState& Realise(Form& form);
  void RealiseControl(FormState& state, Control& control);
  void ApplyControl(FormState& state, Control& control, Property property);
  void PlaceControl(FormState& state, Control& control);
  void ApplyFormRect(FormState& state);
  // Gives the form's focused control the keyboard focus, now if the window
  // is active, else when it is activated.
  void ApplyFocus(FormState& state);

  // Puts the window into the band above ordinary windows, or out of it, as
  // its form says.
  void ApplyTopMost(FormState& state);
  void ApplyDpi(FormState& state, int dpi, const RECT* suggested);
  void ReportMove(FormState& state);
  // Shows the window and, when code gave its place, asks for that place
  // again once it is mapped (see there why).
  void ShowAtKnownPlace(FormState& state);
  void UpdateTitle(FormState& state);
  // A label's colour, alignment and whether it wraps (WrapsAtWordBreaks),
  // which its height and font decide.
  void ApplyLabelLook(FormState& state, Control& control);
  void SetTooltip(FormState& state, Control& control);
  // Disables our windows other than `modal` while it is up, and enables them
  // again; the second before the window goes, so that the system activates
  // one of ours after it.
  void BeginModal(HWND modal, ModalHold& hold);
  void EndModal(ModalHold& hold);
  void OnCommand(FormState& state, WPARAM wparam, LPARAM lparam);
  void OnTimer(UINT_PTR id);
  // The machine woke from sleep: every running timer ticks at once.
  void Resumed();
  void SessionEnds(bool system_ends);
  void Dispatch(MSG& message);
  // A window was painted: on_painted hears of our labels' paints.
  void ReportPainted(HWND window);
  // The shown window a dialog (or, for null, a message box) opened now
  // belongs to (gui::OwnerFor), else null.
  HWND OwnerWindowFor(const Form* dialog) const;
  // A dialog becomes owned by the window it is opened from (OwnerWindowFor).
  void OwnByOpener(FormState& state);

  int forced_dpi_;
  int desktop_dpi_;  // twips of the desktop's coordinates are counted at this dpi
  // Hidden: timers, the session's end and the sleep, owner of windows off the taskbar.
  HWND message_window_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  bool setting_text_ = false;  // our own change of a text box, not the user's typing
  UINT_PTR next_timer_id_ = 1;
  std::unordered_map<UINT_PTR, Timer*> timers_;
  std::unordered_map<HWND, Control*> controls_;
  std::unordered_map<HWND, std::shared_ptr<FormState>> forms_;
  KeyPressOwner key_owner_;  // by top-level window
};

}  // namespace kestrova::gui::win32
