# Shared by the end-to-end tests: a private X server with openbox, a private
# copy of the program (its folder holds its settings file and log), and the
# checks a user would make. Sourced by each *_test.sh with the program's path
# as $1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"

program_source=$(readlink -f "$1")
test_name=$(basename "$0" .sh)
output=${KESTROVA_TEST_OUTPUT:-/tmp/kestrova-test-output}
screenshots="$output/screenshots"
mkdir -p "$screenshots"

work=$(mktemp -d "/tmp/kestrova-$test_name.XXXXXX")
folder="$work/program"
program="$folder/kestrova"
mkdir -p "$folder" "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
cp "$program_source" "$program"
ini="$folder/Kestrova.ini"
log="$folder/Kestrova.log"
paint_log="$work/paint.log"

app_pid=""

fail() {
  echo "FAIL ($test_name): $*" >&2
  if [ -s "$work/program.err" ]; then
    echo "--- program's error output:" >&2
    cat "$work/program.err" >&2
  fi
  exit 1
}

cleanup() {
  local status=$?
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    { wait "$app_pid"; } 2>/dev/null || true
  fi
  stop_x_server
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "kept for inspection: $work" >&2
  fi
}
trap cleanup EXIT

# A private X server at 96 dpi (15 twips to the pixel), then openbox;
# returns once openbox manages windows.
start_x() {
  start_x_server "$work" || fail "Xvfb did not start"
  start_window_manager "$work" || fail "openbox did not start"
  # A desktop that states its look: KESTROVA_TEST_XSETTINGS holds settings
  # (NAME=VALUE, blank-separated) for the stand-in manager
  # KESTROVA_XSETTINGS_OWNER to publish.
  if [ -n "${KESTROVA_TEST_XSETTINGS:-}" ]; then
    local -a settings
    read -r -a settings <<<"$KESTROVA_TEST_XSETTINGS"
    "$KESTROVA_XSETTINGS_OWNER" "${settings[@]}" >"$work/xsettings-ready" &
    wait_until 5 grep -q ready "$work/xsettings-ready" || fail "the settings manager did not start"
  fi
}

stop_x() {
  stop_x_server
}

# Starts the program with the given arguments. It is the only copy for this
# user (the tests that start the real program take turns).
start_program() {
  XDG_RUNTIME_DIR="$work/runtime" KESTROVA_PAINT_LOG="$paint_log" "$program" "$@" \
    2>>"$work/program.err" &
  app_pid=$!
}

# Return answers the focused window; under openbox the keyboard's own key.
answer_with_return() {
  xdotool key Return
}

# The main display: the window that bears the program's title alone.

wait_main_window() {
  wait_until 10 has_window_matching "$main_pattern" || fail "the main display did not appear"
  main=$(window_matching "$main_pattern")
}

# The window of the root's that holds `window`: the manager's frame around
# it, or the window itself.
frame_of() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while :; do
    parent=$(xwininfo -id "$window" -children | awk '/Parent window id:/ {print $4}')
    [ -n "$parent" ] && [ $((parent)) -ne $((root)) ] || break
    window=$parent
  done
  echo "$window"
}

# Waits until `frame` no longer shows: an answered box leaves the client
# list before the manager takes its frame away, and a click where the box
# stood would meanwhile go to that frame.
wait_frame_gone() {
  wait_until 5 bash -c "! xwininfo -id $1 2>/dev/null | grep -q IsViewable" ||
    fail "the frame $1 stayed on the screen"
}

net_wm_state() {
  xprop -id "$1" _NET_WM_STATE
}

# Top-left corner of a window's client area on the screen: "x y".
window_position() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# Drags the display with the left button from 20,8 inside it, at (x, y) on
# the screen, to 150 right and 100 down, in steps as a hand moves.
drag_display_from() {
  local x=$1 y=$2 step
  xdotool mousemove $((x + 20)) $((y + 8))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5; do
    xdotool mousemove $((x + 20 + step * 30)) $((y + 8 + step * 20))
    sleep 0.05
  done
  xdotool mouseup 1
}

# The whole screen, and with a window id also that window with its frame.
screenshot() {
  local name=$1 window=${2:-}
  import -window root "$screenshots/$name.png" 2>/dev/null || return 0
  [ -n "$window" ] || return 0
  local x y w h left right top bottom
  read -r x y < <(window_position "$window")
  w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= //p')
  convert "$screenshots/$name.png" -crop "$((w + ${left:-0} + ${right:-0}))x$((h + ${top:-0} + ${bottom:-0}))+$((x - ${left:-0}))+$((y - ${top:-0}))" \
    +repage "$screenshots/$name-window.png" 2>/dev/null || true
}

# The log's last line is this boot's record: its start is the boot time
# (within 3 seconds), its last-seen time within `slack` seconds before now,
# and its uptime agrees with them.
check_session_record() {
  local slack=${1:-10}
  [ -f "$log" ] || fail "no log file"
  local record
  record=$(tail -n1 "$log")
  [[ "$record" == *$'\r' ]] || fail "the record does not end in CR LF: $(printf %q "$record")"
  record=${record%$'\r'}
  [[ "$record" =~ ^(#[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?#),(#[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?#),\"([0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{2})\"$ ]] ||
    fail "not a session record: $record"
  local start=${BASH_REMATCH[1]} seen=${BASH_REMATCH[3]} up=${BASH_REMATCH[5]}
  local now boot up_seconds
  now=$(date +%s)
  boot=$((now - $(uptime_seconds | cut -d. -f1)))
  local ok=0
  for d in -3 -2 -1 0 1 2 3; do
    [ "$start" = "$(log_time $((boot + d)))" ] && ok=1
  done
  [ "$ok" -eq 1 ] || fail "record start $start is not the boot time $(log_time "$boot")"
  up_seconds=$(text_seconds "$up")
  ok=0
  for d in $(seq 0 "$slack"); do
    if [ "$seen" = "$(log_time $((now - d)))" ]; then
      ok=1
      local expected_up=$((now - d - boot))
      [ $((up_seconds - expected_up)) -le 3 ] && [ $((expected_up - up_seconds)) -le 3 ] ||
        fail "record uptime $up does not fit its times (expected about $expected_up s)"
    fi
  done
  [ "$ok" -eq 1 ] || fail "record last seen $seen is not within $slack s of now"
}
