#include "gui/fltk/x11/x11_window_system.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdlib>

#include "gui/fltk/x11/atom_cache.h"
#include "gui/fltk/x11/screen_dpi.h"
#include "gui/fltk/x11/window_text.h"
#include "gui/fltk/x11/wm_hints.h"

namespace kestrova::gui::fltk {
namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The X server went away: nothing on screen can be touched any more, but
// the settings and the session's record can still be written, from the
// program's exit hooks.
int OnDisplayLost(Display*) { std::exit(0); }

}  // namespace

X11WindowSystem::X11WindowSystem() {
  fl_open_display();
  // A double-buffered window's paint ends in a copy to the screen; it must
  // not ask the X server for an event back each time (a second wake-up of
  // the program per painted second).
  if (fl_gc != nullptr) XSetGraphicsExposures(fl_display, fl_gc, False);
}

std::unique_ptr<X11WindowSystem> X11WindowSystem::Open(std::string& error) {
  // Our only text boxes take numbers: the locale's compose table (thousands
  // of sequences, read by the X input method at every start) would cost half
  // a megabyte and several milliseconds for nothing. A user's own table stays.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    error = std::string("cannot open the display") + (name != nullptr && name[0] != '\0'
                                                          ? std::string(" \"") + name + "\""
                                                          : std::string(" (DISPLAY is not set)"));
    return nullptr;
  }
  CacheAtoms(display);
  fl_open_display(display);  // FLTK takes over the connection
  XSetIOErrorHandler(OnDisplayLost);
  return std::make_unique<X11WindowSystem>();
}

double X11WindowSystem::ScreenDpi() { return fltk::ScreenDpi(fl_display, fl_screen); }

void X11WindowSystem::ReadDesktopSettings(DesktopLook& look) {
  if (const auto settings = ReadXSettings(fl_display, fl_screen)) TakeXSettings(*settings, look);
}

std::unique_ptr<DirectText> X11WindowSystem::NewDirectText() {
  return std::make_unique<WindowText>();
}

NativeId X11WindowSystem::IdOf(Fl_Window& window) { return window.shown() ? fl_xid(&window) : 0; }

void X11WindowSystem::AnnounceFrame(NativeId window, const FrameHints& hints) {
  AnnounceFrameHints(fl_display, window, hints);
}

void X11WindowSystem::RestateFrame(NativeId window, const FrameHints& hints) {
  SetMotifHints(fl_display, window, hints);
}

void X11WindowSystem::SetOwner(NativeId window, NativeId owner) {
  fltk::SetOwner(fl_display, window, owner);
}

void X11WindowSystem::RaiseAndActivate(NativeId window) {
  fltk::RaiseAndActivate(fl_display, window, fl_event_time);
}

void X11WindowSystem::ActivateForUser(NativeId window) {
  fltk::ActivateForUser(fl_display, window);
}

void X11WindowSystem::SetKeepAbove(NativeId window, bool above) {
  fltk::SetKeepAbove(fl_display, window, above);
}

WindowReport X11WindowSystem::ReadPlace(NativeId window, bool framed, NativeId& holder) {
  Window x_holder = window;
  const WindowReport report = ReadWindowReport(fl_display, window, framed, &x_holder);
  holder = x_holder;
  return report;
}

void X11WindowSystem::FollowMoves(NativeId holder) {
  XSelectInput(fl_display, holder, StructureNotifyMask);
}

std::optional<Rect> X11WindowSystem::ClientArea(NativeId window) {
  XWindowAttributes attributes;
  Window child;
  Rect rect;
  if (window != 0 && XGetWindowAttributes(fl_display, window, &attributes) &&
      XTranslateCoordinates(fl_display, window, attributes.root, 0, 0, &rect.left, &rect.top,
                            &child)) {
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
  }
  return std::nullopt;
}

void X11WindowSystem::BeginManagerMove(NativeId window, int root_x, int root_y) {
  fltk::BeginManagerMove(fl_display, window, root_x, root_y);
}

void X11WindowSystem::CancelManagerMove(NativeId window) {
  fltk::CancelManagerMove(fl_display, window);
}

SystemEvent X11WindowSystem::Decode(const void* event) {
  const XEvent& x_event = *static_cast<const XEvent*>(event);
  SystemEvent decoded;
  decoded.window = x_event.xany.window;
  switch (x_event.type) {
    case MapNotify:
      decoded.kind = SystemEvent::Kind::kMapped;
      break;
    case UnmapNotify:
      decoded.kind = SystemEvent::Kind::kUnmapped;
      break;
    case ConfigureNotify:
    case ReparentNotify:
      decoded.kind = SystemEvent::Kind::kMoved;
      break;
    case ButtonPress:
      decoded.kind = SystemEvent::Kind::kButtonPressed;
      break;
    case ButtonRelease:
      decoded.kind = SystemEvent::Kind::kButtonReleased;
      break;
    case LeaveNotify:
    case EnterNotify:
      // A crossing from a grab: the manager took the pointer.
      if (x_event.xcrossing.mode == NotifyGrab) decoded.kind = SystemEvent::Kind::kPointerTaken;
      break;
    default:
      break;
  }
  return decoded;
}

std::optional<std::vector<XSetting>> ReadXSettings(Display* display, int screen) {
  const std::string selection_name = "_XSETTINGS_S" + std::to_string(screen);
  const Atom selection = XInternAtom(display, selection_name.c_str(), False);
  const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  // The manager may go away between our two requests: its window is then
  // gone, which is no error of ours.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  std::optional<std::vector<XSetting>> settings;
  const Window owner = XGetSelectionOwner(display, selection);
  if (owner != 0) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, owner, property, 0, 64 * 1024, False, property, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
      settings = ParseXSettings(std::string_view(reinterpret_cast<const char*>(data), count));
    }
    if (data != nullptr) XFree(data);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return settings;
}

}  // namespace kestrova::gui::fltk
