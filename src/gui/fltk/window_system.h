// What the FLTK backend asks of the window system beyond what FLTK does
// itself: how a window is framed and whom it belongs to, keeping it on top,
// where it really stands, a move the window manager drives, the system's
// own events about our windows, the screen's dpi and the desktop's look.
// One implementation per window system, each in its own folder (x11/); the
// entry point picks one. Nothing else in the backend speaks to the system.
#pragma once

#include <FL/Enumerations.H>

#include <memory>
#include <optional>

#include "gui/fltk/desktop_look.h"
#include "gui/gui.h"
#include "gui/placement.h"

class Fl_Window;

namespace kestrova::gui::fltk {

// The window system's handle of a shown window; 0 for none. A window that
// was hidden and shown again has a new one.
using NativeId = unsigned long;

struct FrameHints {
  bool title_bar = true;      // false: no frame and no title bar at all
  bool close_button = true;   // only with a title bar: the manager's close
  bool skip_taskbar = false;  // no taskbar or pager entry
  bool above = false;         // above all ordinary windows
  // A dialog: the manager gives it no minimise or maximise button and keeps
  // it with its owner.
  bool dialog = false;
  NativeId owner = 0;  // the window a dialog belongs to; 0: as it is
};

// What the system tells the event loop about a window, decoded.
struct SystemEvent {
  enum class Kind {
    kOther,
    kMapped,    // the system put the window on the screen
    kUnmapped,  // ... or took it off (another workspace)
    kMoved,     // the window, or the manager's window holding it, moved
    kButtonPressed,
    kButtonReleased,
    kPointerTaken,  // the window manager took the pointer (a move began)
  };
  Kind kind = Kind::kOther;
  NativeId window = 0;  // the window it is about, where it is about one
};

// One line of text drawn straight into a window, through a context kept
// for the window's life; for a window that repaints its text every second.
class DirectText {
 public:
  virtual ~DirectText() = default;
  // Draws `length` bytes of `text` (UTF-8, one line) with the toolkit's
  // current font and colour, its baseline starting at x, y of the window
  // being drawn (the window itself, not a back buffer), inside the
  // toolkit's current clip. False, having drawn nothing, when it cannot.
  virtual bool Draw(const char* text, int length, int x, int y) = 0;
  // Fills the rectangle with `color` through the same context, inside the
  // toolkit's current clip. False as above.
  virtual bool Fill(Fl_Color color, int x, int y, int w, int h) = 0;
  // Frees the context; must come while its window still exists.
  virtual void Release() = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // What the system lets a program do to its windows.
  virtual BackendCapabilities Capabilities() const = 0;

  // --- The desktop, asked once the toolkit has opened the display.

  // The dots per inch the desktop renders at.
  virtual double ScreenDpi() = 0;
  // Fills what the system's own settings say about the desktop's look
  // (theme, dark preference, interface font); leaves the rest.
  virtual void ReadDesktopSettings(DesktopLook& look) = 0;
  // A context for drawing a window's text directly (see DirectText), or
  // null where the toolkit must draw it.
  virtual std::unique_ptr<DirectText> NewDirectText() = 0;

  // --- Windows. A NativeId names a shown window (IdOf).

  // The handle of a shown window, else 0.
  virtual NativeId IdOf(Fl_Window& window) = 0;
  // Right after the toolkit asked for the window to be shown: its frame,
  // taskbar entry, keeping above, dialog type and owner. Also for a window
  // already on the screen.
  virtual void AnnounceFrame(NativeId window, const FrameHints& hints) = 0;
  // Tells the frame's buttons and decorations again; the toolkit rewrites
  // them when a fixed-size window changes size.
  virtual void RestateFrame(NativeId window, const FrameHints& hints) = 0;
  // Makes `window` belong to `owner`, also when it is already shown.
  virtual void SetOwner(NativeId window, NativeId owner) = 0;
  // Raises a window just shown above its owner and gives it the focus, as
  // a dialog opened by the event being handled.
  virtual void RaiseAndActivate(NativeId window) = 0;
  // Raises and activates the window as the user's own request that came
  // through no event of ours (another start of the program).
  virtual void ActivateForUser(NativeId window) = 0;
  virtual void SetKeepAbove(NativeId window, bool above) = 0;

  // Where the window stands as the system itself answers (see
  // WindowReport); `framed` is whether it asked for a frame. `holder` gets
  // the manager's window holding ours, or `window` itself.
  virtual WindowReport ReadPlace(NativeId window, bool framed, NativeId& holder) = 0;
  // Asks for the moves of `holder` to come as system events.
  virtual void FollowMoves(NativeId holder) = 0;
  // The client area of a shown window, in screen pixels; nullopt when the
  // system cannot tell.
  virtual std::optional<Rect> ClientArea(NativeId window) = 0;

  // Hands the pointer to the window manager, which moves the window until
  // the left button is released; (root_x, root_y) is where it went down.
  virtual void BeginManagerMove(NativeId window, int root_x, int root_y) = 0;
  // Ends a move the manager never took up (the button came back first).
  virtual void CancelManagerMove(NativeId window) = 0;

  // The system's event that the toolkit's loop is handling (FLTK's system
  // handler's argument), decoded.
  virtual SystemEvent Decode(const void* event) = 0;
};

}  // namespace kestrova::gui::fltk
