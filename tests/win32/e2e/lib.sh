# Shared by the end-to-end tests of the Windows program under Wine: a private
# copy of the program in its own folder (which then holds its settings file
# and log), the program started and found as a user would find its windows,
# and the checks on its files. Sourced by each *_test.sh with the program's
# path as $1. scripts/wine-tests provides the X server with a window manager
# (DISPLAY), the Wine prefix and its settings (WINEPREFIX, WINE, WINESERVER).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/common.sh"

program_source=$(readlink -f "$1")
test_name=$(basename "$0" .sh)
output=${KESTROVA_TEST_OUTPUT:-/tmp/kestrova-test-output}
screenshots="$output/screenshots"
mkdir -p "$screenshots"
: "${WINE:?run by scripts/wine-tests}" "${WINESERVER:?}" "${DISPLAY:?}"

work=$(mktemp -d "/tmp/kestrova-wine-$test_name.XXXXXX")
folder="$work/program"
program="$folder/Kestrova.exe"
mkdir -p "$folder"
cp "$program_source" "$program"
ini="$folder/Kestrova.ini"
log="$folder/Kestrova.log"
paint_log="$work/paint.log"
app_pid=""

fail() {
  echo "FAIL ($test_name): $*" >&2
  exit 1
}

cleanup() {
  local status=$?
  # Every Wine process of the prefix is one this test started.
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$app_pid" ]; then { wait "$app_pid"; } 2>/dev/null || true; fi
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for inspection: $work" >&2; fi
}
trap cleanup EXIT

start_program() {
  KESTROVA_PAINT_LOG=${KESTROVA_PAINT_LOG:-$paint_log} "$WINE" "$program" "$@" \
    >>"$work/program.out" 2>&1 &
  app_pid=$!
}

wait_main_window() {
  wait_until 20 has_window_matching "$main_pattern" || fail "the display did not appear"
  main=$(window_matching "$main_pattern")
}

# Return answers a box; sent to its window, as Wine's focus may lie elsewhere.
answer_with_return() {
  xdotool key --window "$1" Return 2>/dev/null || xdotool key Return
}

# The window with its frame, cut from the whole screen; the pointer is
# moved away first, so no tooltip covers it.
screenshot() {
  local name=$1 window=$2
  xdotool mousemove 1000 740
  sleep 0.3
  import -window root "$work/screen.png" 2>/dev/null || return 0
  local x y w h left right top bottom
  read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  read -r w h < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  convert "$work/screen.png" -crop "$((w + ${left:-0} + ${right:-0}))x$((h + ${top:-0} + ${bottom:-0}))+$((x - ${left:-0}))+$((y - ${top:-0}))" \
    +repage "$screenshots/wine-$name.png" 2>/dev/null || true
}

# The log holds exactly `count` lines, the last one a session record of
# this boot whose uptime fits the time it was written.
check_session_record() {
  local count=$1
  [ -f "$log" ] || fail "no log file"
  [ "$(wc -l <"$log")" -eq "$count" ] || fail "the log has $(wc -l <"$log") lines, not $count"
  local record
  record=$(tail -n1 "$log")
  [[ "$record" == *$'\r' ]] || fail "the record does not end in CR LF"
  record=${record%$'\r'}
  local stamp='#[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?#'
  [[ "$record" =~ ^($stamp),($stamp),\"([0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{2})\"$ ]] ||
    fail "not a session record: $record"
  local up=${BASH_REMATCH[5]}
  local shown now_up
  shown=$(text_seconds "$up")
  now_up=$(uptime_seconds | cut -d. -f1)
  [ $((now_up - shown)) -ge -2 ] && [ $((now_up - shown)) -le 15 ] ||
    fail "the record's uptime $up is not the session's ($now_up s)"
}
