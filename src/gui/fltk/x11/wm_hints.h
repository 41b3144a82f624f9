// What the window manager is told about our windows, beyond what FLTK 1.3
// says itself: the frame's buttons, the taskbar entry, keeping on top, and a
// move that the manager drives as for a title-bar drag. Plain Xlib, EWMH.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "gui/fltk/window_system.h"
#include "gui/placement.h"

namespace kestrova::gui::fltk {

// Called right after FLTK has asked for the window to be mapped, before the
// request has gone out: the properties then reach the manager as it starts
// managing the window, and a client message covers a manager that was faster.
// Also for a window that is already managed.
void AnnounceFrameHints(Display* display, Window window, const FrameHints& hints);

// Rewrites only the frame functions and decorations; FLTK rewrites them on
// every size change of a fixed-size window.
void SetMotifHints(Display* display, Window window, const FrameHints& hints);

// Makes `window` belong to `owner` (WM_TRANSIENT_FOR), also when it is
// already managed: the manager keeps it above its owner and with it.
void SetOwner(Display* display, Window window, Window owner);

// Raises a window the program just mapped above its owner and asks the
// manager to give it the focus, as a dialog the user opened at `user_time`
// (the X time of the event that opened it). A manager that stacks new
// windows by its own rules may otherwise leave it below the window it came
// from.
void RaiseAndActivate(Display* display, Window window, Time user_time);

// Raises `window` and asks the manager to make it the active window, on
// its own desktop and out of a minimised state, as the user's own request
// that came through no event of ours (another start of the program).
void ActivateForUser(Display* display, Window window);

// Puts a managed window into or out of the band above ordinary windows.
void SetKeepAbove(Display* display, Window window, bool above);

// Hands the pointer to the manager, which moves the window until the left
// button is released. (root_x, root_y) is where the button went down.
void BeginManagerMove(Display* display, Window window, int root_x, int root_y);

// Ends a move begun above that the manager never took up: the button was
// released before it could take the pointer, and it would otherwise move the
// window with the mouse until the next click.
void CancelManagerMove(Display* display, Window window);

// The manager's frame around the window: left and top thickness in pixels.
// False, with both 0, when it does not say.
bool FrameExtents(Display* display, Window window, int& left, int& top);

// What the X server says about where `window` stands (see WindowReport);
// `framed` is whether it asked for a frame. `holder`, when given, gets the
// manager's window holding ours (the root's child), or `window` itself.
WindowReport ReadWindowReport(Display* display, Window window, bool framed,
                              Window* holder = nullptr);

// The atom names in the window's _NET_WM_STATE, for tests.
std::vector<std::string> NetWmState(Display* display, Window window);

}  // namespace kestrova::gui::fltk
