# A screen reader reaches the program: with the session's accessibility on,
# the display, Options and Statistics are on the accessibility bus as the
# application Kestrova, each control with its role, name and states, and a
# control's action does what a click does. With it off, nothing of the
# bridge is loaded.
source "$(dirname "$0")/lib.sh"

reader=/usr/bin/python3
tree_script="$(dirname "$0")/accessibility_tree.py"
"$reader" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: no pyatspi"; exit 77; }
plugin="$(dirname "$program_source")/kestrova-accessibility.so"
[ -f "$plugin" ] || { echo "SKIP: the program was built without its accessibility plugin"; exit 77; }
cp "$plugin" "$folder/"

write_two_past_sessions
start_x

# The session's own bus; the accessibility bus is started on it on demand.
# What the services it starts keep of the session's accessibility stays in
# memory: the user's own setting is never touched.
GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
bus_pid=$!
# cleanup reads the status the test ended with.
trap 'status=$?; kill $bus_pid 2>/dev/null; set +e; (exit $status); cleanup' EXIT
wait_until 5 test -s "$work/bus" || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

set_accessibility() {
  "$reader" - "$1" <<'PY' || fail "could not set the session's accessibility"
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
              GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                     GLib.Variant("b", sys.argv[1] == "on"))),
              None, Gio.DBusCallFlags.NONE, -1, None)
PY
}

reader() {
  timeout 20 "$reader" "$tree_script" "$@"
}

# --- Off: the program runs as ever, with nothing of the bridge mapped ---
set_accessibility off
start_program
wait_main_window
sleep 0.5
# The libraries' own names, not the paths: the work folder bears the test's.
mapped_libraries() {
  awk 'NF >= 6 { sub(".*/", "", $6); print $6 }' "/proc/$app_pid/maps" | sort -u
}
mapped=$(mapped_libraries |
  grep -E '^(kestrova-accessibility\.so|libatk|libglib|libgobject|libdbus)' || true)
[ -z "$mapped" ] || fail "with accessibility off the program maps: $mapped"
kill "$app_pid"
wait "$app_pid" || true
app_pid=""

# --- On ---
set_accessibility on
# Listening before the program starts: the bridge learns of the listener as
# it connects, so no focus event goes out before it knows.
"$reader" "$tree_script" listen >"$work/events" 2>"$work/listener.err" &
listener_pid=$!
trap 'status=$?; kill $listener_pid $bus_pid 2>/dev/null; set +e; (exit $status); cleanup' EXIT
wait_until 10 grep -q listening "$work/events" || fail "the event listener did not start"
start_program
wait_main_window
mapped_libraries | grep -q '^kestrova-accessibility\.so$' || fail "the bridge was not loaded"

# Each expected line (depth|role|name|states|actions) is in the window's tree.
expect_tree() {
  local window=$1 tree line
  tree=$(reader tree "$window") || fail "could not read the tree of $window"
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -Eqx -- "$line" <<<"$tree" || fail "$window: no node \"$line\" in:"$'\n'"$tree"
  done
}

# The display: the application's first window, its label naming the uptime.
wait_until 5 bash -c "timeout 20 $reader $tree_script tree Kestrova | grep -Eq '\|label\|[0-9]{2}(:[0-9]{2}){3}\|'" ||
  fail "the display's label does not name the uptime"
expect_tree Kestrova <<'LINES'
0\|frame\|Kestrova\|enabled,showing\|
LINES

open_options
# Every control: frames are panels holding their controls, the link takes
# the focus, the chosen size is checked and OK has the focus.
expect_tree "Kestrova Options" <<'LINES'
0\|frame\|Kestrova Options\|enabled,showing,active\|
1\|label\|Kestrova v[0-9.]+\|enabled,showing\|
1\|label\|Click to visit:\|enabled,showing\|
1\|link\|Kestrova user guide\|enabled,focusable,showing\|activate
1\|panel\|UpTime\|enabled,showing\|
1\|panel\|Display\|enabled,showing\|
2\|check box\|Always on top\|enabled,focusable,showing\|toggle
2\|check box\|Invisible\|enabled,focusable,showing\|toggle
1\|panel\|Display Size\|enabled,showing\|
2\|radio button\|Small\|enabled,focusable,showing\|select
2\|radio button\|Medium\|enabled,focusable,checked,showing\|select
2\|radio button\|Large\|enabled,focusable,showing\|select
1\|panel\|Log File\|enabled,showing\|
2\|check box\|Keep Log File\|enabled,focusable,showing\|toggle
2\|push button\|View\|enabled,focusable,showing\|press
2\|push button\|Clear\|enabled,focusable,showing\|press
1\|push button\|Show Stats\|enabled,focusable,showing\|press
1\|push button\|Exit\|enabled,focusable,showing\|press
1\|push button\|OK\|enabled,focusable,focused,showing\|press
LINES

# The uptime block, filled on the window's next second.
wait_until 5 bash -c "timeout 20 $reader $tree_script tree 'Kestrova Options' | grep -Eq '^2\|label\|System started: .*Current UpTime: [0-9:]+\|enabled,showing\|$'" ||
  fail "the Options window's uptime block has no name"

# A window that takes the keyboard is announced, then the control in it.
wait_until 5 grep -qx 'window:activate|0|frame|Kestrova Options' "$work/events" ||
  fail "the Options window's activation was not announced: $(cat "$work/events")"
# Focus moves are announced: Tab from OK, the last control, to the link.
wait_until 5 grep -qx 'object:state-changed:focused|1|push button|OK' "$work/events" ||
  fail "the focus on OK was not announced: $(cat "$work/events")"
press Tab
wait_until 5 grep -qx 'object:state-changed:focused|1|link|Kestrova user guide' "$work/events" ||
  fail "the focus moving to the link was not announced: $(cat "$work/events")"
[ "$(reader focused)" = "link|Kestrova user guide" ] || fail "the link does not have the focus"

# Ticking a check box through its action does what a click does.
above="xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
reader act "Kestrova Options" "Always on top" toggle
wait_until 5 bash -c "$above" || fail "toggling Always on top did not keep the display above"
expect_tree "Kestrova Options" <<'LINES'
2\|check box\|Always on top\|enabled,focusable,checked,showing\|toggle
LINES
reader act "Kestrova Options" "Always on top" toggle
wait_until 5 bash -c "! $above" || fail "toggling Always on top again left the display above"
reader act "Kestrova Options" "Large" select
wait_until 5 bash -c "xwininfo -id $main | grep -q 'Width: 100' && xwininfo -id $main | grep -q 'Height: 23'" ||
  fail "selecting Large left the display at $(window_size "$main")"

# A button's press opens a window as a click would.
reader act "Kestrova Options" "Show Stats" press
stats=$(wait_window_named "Kestrova Statistics")
wait_until 5 grep -qx 'window:activate|0|dialog|Kestrova Statistics' "$work/events" ||
  fail "the Statistics window's activation was not announced: $(cat "$work/events")"
expect_tree "Kestrova Statistics" <<'LINES'
0\|dialog\|Kestrova Statistics\|enabled,showing,active\|
1\|label\|Last 7 days:\|enabled,showing\|
1\|label\|Last 30 days:\|enabled,showing\|
1\|label\|Sessions: 2\|enabled,showing\|
1\|label\|Total: 00:20:00:00\|enabled,showing\|
1\|label\|Average: 00:10:00:00\|enabled,showing\|
1\|entry\|Short period, days\|enabled,focusable,showing,editable\|
1\|entry\|Long period, days\|enabled,focusable,showing,editable\|
1\|label\|Days\|enabled,showing\|
1\|push button\|Chart\|enabled,focusable,showing\|press
1\|push button\|Configure...\|enabled,focusable,showing\|press
1\|push button\|OK\|enabled,focusable,focused,showing\|press
1\|push button\|Recompute\|enabled,focusable,showing\|press
1\|image\|\|enabled\|
LINES
# Text set through the bridge is typed text: Recompute reads it.
reader set-text "Kestrova Statistics" "Short period, days" 3
reader act "Kestrova Statistics" "Recompute" press
wait_until 5 bash -c "timeout 20 $reader $tree_script tree 'Kestrova Statistics' | grep -q '|Last 3 days:|'" ||
  fail "the short period set through the bridge was not recomputed"
# The chart, once shown, is an image named by its text alternative.
reader act "Kestrova Statistics" "Chart" press
wait_until 5 bash -c "timeout 20 $reader $tree_script tree 'Kestrova Statistics' | grep -Eq '^1\|image\|[^|]+\|enabled,showing\|$'" ||
  fail "the chart is not shown as an image with its text alternative"
reader act "Kestrova Statistics" "OK" press
wait_window_gone "Kestrova Statistics"

# A message box: an alert named by its title, its text a label (the text as
# given, not as the box broke its lines), its button answering as a click does.
rm -f "$log"
reader act "Kestrova Options" "Show Stats" press
wait_window_named "Warning" >/dev/null
wait_until 5 grep -qx 'window:activate|0|alert|Warning' "$work/events" ||
  fail "the message box's activation was not announced: $(cat "$work/events")"
# Whether the box keeps the keyboard after that is the window manager's
# choice: openbox now and then hands it back to Options when the box was
# opened through the bridge, with no input event of the user's behind it
# (seen once in about fifteen runs). The tree tells either truthfully, so
# neither is asserted here.
expect_tree Warning <<'LINES'
0\|alert\|Warning\|enabled,showing(,active)?\|
1\|label\|Can't display statistics because .* the "Keep Log File" option is checked .*\|enabled,showing\|
1\|push button\|OK\|enabled,focusable,(focused,)?showing\|press
LINES
reader act Warning OK press
wait_window_gone "Warning"

reader act "Kestrova Options" "OK" press
wait_window_gone "Kestrova Options"
if reader tree "Kestrova Options" >"$work/closed" 2>&1; then
  fail "the closed Options window is still in the tree: $(cat "$work/closed")"
fi

# The session's accessibility on, but this program told to keep off the bus.
kill "$app_pid"
wait "$app_pid" || true
NO_AT_BRIDGE=1 start_program
wait_main_window
sleep 0.5
mapped_libraries | grep -q '^kestrova-accessibility\.so$' &&
  fail "NO_AT_BRIDGE=1 still loaded the bridge"
echo "PASS $test_name"
