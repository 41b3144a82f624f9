#include "gui/fltk/x11/wm_hints.h"

#include <X11/Xatom.h>

namespace kestrova::gui::fltk {
namespace {

// _MOTIF_WM_HINTS, five longs.
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4;
constexpr long kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2;
constexpr long kMwmDecorTitle = 8;
constexpr long kMwmDecorMenu = 16;

// _NET_WM_STATE actions and _NET_WM_MOVERESIZE's direction.
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
constexpr long kMoveResizeMove = 8;
constexpr long kMoveResizeCancel = 11;
constexpr long kSourceApplication = 1;
constexpr long kSourceUser = 2;  // as a taskbar or pager asks, for the user

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

void SendToRoot(Display* display, Window window, const char* message, long l0, long l1, long l2,
                long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(display, message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void ChangeState(Display* display, Window window, bool add, const char* state) {
  SendToRoot(display, window, "_NET_WM_STATE", add ? kNetWmStateAdd : kNetWmStateRemove,
             static_cast<long>(Intern(display, state)), 0, kSourceApplication, 0);
}

}  // namespace

void SetMotifHints(Display* display, Window window, const FrameHints& hints) {
  long functions = kMwmFuncMove;
  long decorations = 0;
  if (hints.title_bar) {
    decorations = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu;
    if (hints.close_button) functions |= kMwmFuncClose;
  } else {
    // No button to press, but the system may still ask it to close (the
    // session ending, a task list), and that must reach the program.
    functions |= kMwmFuncClose;
  }
  long motif[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
  Atom atom = Intern(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
}

void SetOwner(Display* display, Window window, Window owner) {
  XSetTransientForHint(display, window, owner);
}

void AnnounceFrameHints(Display* display, Window window, const FrameHints& hints) {
  SetMotifHints(display, window, hints);
  if (hints.dialog) {
    Atom type = Intern(display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(display, window, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    if (hints.owner != 0) SetOwner(display, window, hints.owner);
  }
  Atom net_wm_state = Intern(display, "_NET_WM_STATE");
  std::vector<const char*> states;
  if (hints.skip_taskbar) {
    states.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    states.push_back("_NET_WM_STATE_SKIP_PAGER");
  }
  if (hints.above) states.push_back("_NET_WM_STATE_ABOVE");
  for (const char* state : states) {
    // Appending keeps what FLTK put there (a modal window's state).
    Atom atom = Intern(display, state);
    XChangeProperty(display, window, net_wm_state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&atom), 1);
    ChangeState(display, window, true, state);
  }
}

void RaiseAndActivate(Display* display, Window window, Time user_time) {
  XRaiseWindow(display, window);
  SendToRoot(display, window, "_NET_ACTIVE_WINDOW", kSourceApplication,
             static_cast<long>(user_time), 0, 0, 0);
  XFlush(display);
}

void ActivateForUser(Display* display, Window window) {
  XRaiseWindow(display, window);
  SendToRoot(display, window, "_NET_ACTIVE_WINDOW", kSourceUser, CurrentTime, 0, 0, 0);
  XFlush(display);
}

void SetKeepAbove(Display* display, Window window, bool above) {
  ChangeState(display, window, above, "_NET_WM_STATE_ABOVE");
  XFlush(display);
}

void BeginManagerMove(Display* display, Window window, int root_x, int root_y) {
  // The button press gave us the pointer; the manager can only take it once
  // we let go.
  XUngrabPointer(display, CurrentTime);
  SendToRoot(display, window, "_NET_WM_MOVERESIZE", root_x, root_y, kMoveResizeMove, Button1,
             kSourceApplication);
  XFlush(display);
}

void CancelManagerMove(Display* display, Window window) {
  SendToRoot(display, window, "_NET_WM_MOVERESIZE", 0, 0, kMoveResizeCancel, 0, kSourceApplication);
  XFlush(display);
}

bool FrameExtents(Display* display, Window window, int& left, int& top) {
  left = top = 0;
  bool declared = false;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, Intern(display, "_NET_FRAME_EXTENTS"), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 4) {
      const long* extents = reinterpret_cast<const long*>(data);  // left, right, top, bottom
      left = static_cast<int>(extents[0]);
      top = static_cast<int>(extents[2]);
      declared = true;
    }
    XFree(data);
  }
  return declared;
}

WindowReport ReadWindowReport(Display* display, Window window, bool framed, Window* holder_out) {
  WindowReport report;
  report.framed = framed;
  const Window root = DefaultRootWindow(display);
  Window child;
  XTranslateCoordinates(display, window, root, 0, 0, &report.client_left, &report.client_top,
                        &child);
  report.extents_declared = FrameExtents(display, window, report.extent_left, report.extent_top);
  // The root's child that holds ours, if another window does.
  Window holder = window;
  for (;;) {
    Window parent_root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, holder, &parent_root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    holder = parent;
  }
  if (holder_out != nullptr) *holder_out = holder;
  if (holder != window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, holder, &attributes)) {
      report.reparented = true;
      report.holder_left = attributes.x + attributes.border_width;
      report.holder_top = attributes.y + attributes.border_width;
    }
  }
  return report;
}

std::vector<std::string> NetWmState(Display* display, Window window) {
  std::vector<std::string> names;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, Intern(display, "_NET_WM_STATE"), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (char* name = XGetAtomName(display, atoms[i])) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    XFree(data);
  }
  return names;
}

}  // namespace kestrova::gui::fltk
