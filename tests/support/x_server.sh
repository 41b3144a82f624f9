# The one way our tests, the Wine runner and the benchmarks start a private X
# server. Xvfb picks a free display itself and writes its number to us
# (-displayfd), so runs side by side never race for a display. Sourced:
#   start_x_server FOLDER [SCREEN]  Xvfb at 96 dpi (SCREEN default
#       1024x768x24), FOLDER holding its notes, with the options in the
#       array x_server_options if set; exports DISPLAY once it answers.
#       Sets x_server_pid.
#   start_window_manager FOLDER     openbox on it, with its settings in
#       FOLDER; returns once it manages windows. Sets window_manager_pid.
#   start_wayland_desktop FOLDER    in place of a window manager: a nested
#       GNOME Wayland session (mutter) in the Xvfb window, whose Xwayland
#       runs our X clients; exports DISPLAY as Xwayland's, keeps the Xvfb's
#       in screen_display (what the user sees, for screenshots). Sets
#       window_manager_pid and session_bus_pid (its own session bus).
#   start_weston_desktop FOLDER     with no Xvfb: a headless weston session
#       with Xwayland; exports DISPLAY as Xwayland's. Sets window_manager_pid.
#   stop_x_server                   ends both, as far as they were started.
# Each returns 1, after a line on stderr, when its program did not start.

x_server_pid=""
window_manager_pid=""
session_bus_pid=""
screen_display=""

# Polls `command` every 0.1 s, 100 times at the most, until it succeeds.
x_server_poll() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_x_server() {
  local folder=$1 screen=${2:-1024x768x24}
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp ${x_server_options[@]+"${x_server_options[@]}"} \
    3>"$folder/display" \
    >/dev/null 2>&1 &
  x_server_pid=$!
  x_server_poll test -s "$folder/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$folder/display")"
}

start_window_manager() {
  local folder=$1
  rm -f "$folder/wm-ready"
  mkdir -p "$folder/config"
  XDG_CONFIG_HOME="$folder/config" openbox --startup "touch $folder/wm-ready" >/dev/null 2>&1 &
  window_manager_pid=$!
  x_server_poll test -e "$folder/wm-ready" || { echo "openbox did not start" >&2; return 1; }
}

start_wayland_desktop() {
  local folder=$1
  screen_display=$DISPLAY
  mkdir -p "$folder/wayland-runtime"
  chmod 700 "$folder/wayland-runtime"
  : >"$folder/mutter.log"
  # Its own session bus, ended with it.
  rm -f "$folder/bus"
  dbus-daemon --session --nofork --print-address=3 3>"$folder/bus" >/dev/null 2>&1 &
  session_bus_pid=$!
  x_server_poll test -s "$folder/bus" || { echo "no session bus for mutter" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$folder/bus") XDG_RUNTIME_DIR="$folder/wayland-runtime" \
    mutter --nested --wayland >"$folder/mutter.log" 2>&1 &
  window_manager_pid=$!
  # It names its Xwayland display once that answers.
  x_server_poll grep -q "Using public X11 display" "$folder/mutter.log" ||
    { echo "mutter did not start a Wayland session" >&2; return 1; }
  export DISPLAY XAUTHORITY
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$folder/mutter.log" | head -n1)
  # Its Xwayland lets in the clients that bring the key mutter wrote.
  XAUTHORITY=$(find "$folder/wayland-runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n1)
  x_server_poll xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
    { echo "mutter does not manage Xwayland's windows" >&2; return 1; }
}

start_weston_desktop() {
  local folder=$1
  mkdir -p "$folder/wayland-runtime"
  chmod 700 "$folder/wayland-runtime"
  : >"$folder/weston.log"
  XDG_RUNTIME_DIR="$folder/wayland-runtime" weston --backend=headless-backend.so --xwayland \
    --socket=kestrova-weston --idle-time=0 >"$folder/weston.log" 2>&1 &
  window_manager_pid=$!
  x_server_poll grep -q "xserver listening on display" "$folder/weston.log" ||
    { echo "weston did not start Xwayland" >&2; return 1; }
  export DISPLAY
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$folder/weston.log" | head -n1)
  x_server_poll xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
    { echo "weston does not manage Xwayland's windows" >&2; return 1; }
}

stop_x_server() {
  local pid
  # The window manager first, while the servers it talks to are still there:
  # a nested mutter that loses its X server (or its bus) in the middle of
  # its own shutdown may never finish it.
  for pid in $window_manager_pid $x_server_pid $session_bus_pid; do
    kill "$pid" 2>/dev/null || true
    { wait "$pid"; } 2>/dev/null || true
  done
  window_manager_pid=""
  session_bus_pid=""
  x_server_pid=""
  screen_display=""
}
