# The stacking scenario, for window_stacking_test.sh (openbox) and
# window_stacking_mutter_test.sh (a GNOME Wayland session): Options is a
# window of its own (no owner, not a dialog, in the taskbar, not centred
# over the display), Statistics opens above Options and belongs to it, and
# minimising either leaves the display on the screen. Sourced after lib.sh;
# `manager` names the window manager in messages and the screenshot
# (stacking-MANAGER.png, the whole screen with Statistics over Options).

viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

# Where window $1 stands in the manager's stacking, 0 the lowest; -1 when
# the manager does not list it.
stacking_index() {
  local position=0 id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    if [ $((id)) -eq $(($1)) ]; then
      echo "$position"
      return
    fi
    position=$((position + 1))
  done
  echo -1
}

centre_of() {
  local x y size
  read -r x y < <(window_position "$1")
  size=$(window_size "$1")
  echo "$((x + ${size%x*} / 2)) $((y + ${size#*x} / 2))"
}

# Minimises window $1 (the manager may refuse a dialog) and checks that the
# display stays on the screen; then brings $1 back.
minimise_keeps_display() {
  local window=$1 name=$2
  xdotool windowminimize "$window"
  sleep 0.7
  viewable "$main" || fail "$manager: minimising $name took the display with it"
  wmctrl -i -a "$window"
  wait_until 5 viewable "$window" || fail "$manager: $name did not come back"
  sleep 0.3
}

scenario() {
  start_program
  wait_main_window
  sleep 0.5

  click_in "$main" 20 8 3
  options=$(wait_window_named "Kestrova Options")
  sleep 0.7
  xprop -id "$options" WM_TRANSIENT_FOR | grep -q "window id" &&
    fail "$manager: Options belongs to another window: $(xprop -id "$options" WM_TRANSIENT_FOR)"
  local type
  type=$(xprop -id "$options" _NET_WM_WINDOW_TYPE)
  [[ "$type" == *"not found"* || "$type" == *"= _NET_WM_WINDOW_TYPE_NORMAL" ]] ||
    fail "$manager: Options is not a normal window: $type"
  net_wm_state "$options" | grep -q SKIP_TASKBAR && fail "$manager: Options is not in the taskbar"
  [ "$(centre_of "$options")" != "$(centre_of "$main")" ] ||
    fail "$manager: Options was centred over the display"
  minimise_keeps_display "$options" Options

  click_in "$options" 316 196 # Show Stats
  stats=$(wait_window_named "Kestrova Statistics")
  wait_until 5 viewable "$stats" || fail "$manager: Statistics is not on the screen"
  sleep 0.7
  local above below
  above=$(stacking_index "$stats")
  below=$(stacking_index "$options")
  [ "$below" -ge 0 ] && [ "$above" -gt "$below" ] ||
    fail "$manager: Statistics ($above) is not above Options ($below) in the stacking"
  xprop -id "$stats" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$options")\$" ||
    fail "$manager: Statistics does not belong to Options: $(xprop -id "$stats" WM_TRANSIENT_FOR)"
  xdotool mousemove 1000 740
  sleep 0.3
  DISPLAY=${screen_display:-$DISPLAY} import -window root "$screenshots/stacking-$manager.png" ||
    true
  minimise_keeps_display "$stats" Statistics

  click_in "$stats" 148 276 # OK
  wait_window_gone "Kestrova Statistics"
  click_in "$options" 256 236 # Exit
  wait_exit 10 || fail "$manager: the program ended with status $?"
}

