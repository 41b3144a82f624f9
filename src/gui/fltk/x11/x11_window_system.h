// The window system on X11: EWMH and Motif hints to the window manager,
// the X server's own answers about where a window stands, XSETTINGS, the
// screen's dpi and Xft for the display's text. FLTK keeps the connection;
// this speaks through it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/fltk/window_system.h"
#include "gui/fltk/x11/xsettings.h"

namespace kestrova::gui::fltk {

class X11WindowSystem final : public WindowSystem {
 public:
  // Over the display FLTK has open, or opens now.
  X11WindowSystem();

  // Opens the display named by DISPLAY, asks for every atom we will name in
  // one round trip, and hands the connection to FLTK. A display lost later
  // (the session ended under us) ends the process through exit(), whose
  // hooks may write files but must touch no window. Null, with `error` set
  // to one line saying why, when there is no display.
  static std::unique_ptr<X11WindowSystem> Open(std::string& error);

  // A window manager places our windows where we ask and honours the
  // keep-above state.
  BackendCapabilities Capabilities() const override {
    return {.place_windows = true, .keep_on_top = true};
  }
  double ScreenDpi() override;
  void ReadDesktopSettings(DesktopLook& look) override;
  std::unique_ptr<DirectText> NewDirectText() override;
  NativeId IdOf(Fl_Window& window) override;
  void AnnounceFrame(NativeId window, const FrameHints& hints) override;
  void RestateFrame(NativeId window, const FrameHints& hints) override;
  void SetOwner(NativeId window, NativeId owner) override;
  void RaiseAndActivate(NativeId window) override;
  void ActivateForUser(NativeId window) override;
  void SetKeepAbove(NativeId window, bool above) override;
  WindowReport ReadPlace(NativeId window, bool framed, NativeId& holder) override;
  void FollowMoves(NativeId holder) override;
  std::optional<Rect> ClientArea(NativeId window) override;
  void BeginManagerMove(NativeId window, int root_x, int root_y) override;
  void CancelManagerMove(NativeId window) override;
  SystemEvent Decode(const void* event) override;
};

// The settings the XSETTINGS manager of `screen` publishes; nullopt when
// there is none or its data is unreadable.
std::optional<std::vector<XSetting>> ReadXSettings(Display* display, int screen);

}  // namespace kestrova::gui::fltk
