# The display and the Options window under Wine, driven as a user would: the
# uptime changing every second in a window without a title bar, the right
# button's Options window, always on top, a display size, the statistics,
# the warning without a log, and Exit.
source "$(dirname "$0")/lib.sh"

# Two sessions in the log, two and three days ago, for the statistics.
record() {
  local start_epoch
  start_epoch=$(date -d "$1" +%s)
  printf '#%s#,#%s#,"00:%02d:00:00"\r\n' "$(date -d "@$start_epoch" '+%Y-%m-%d %H:%M:%S')" \
    "$(date -d "@$((start_epoch + $2 * 3600))" '+%Y-%m-%d %H:%M:%S')" "$2"
}
{
  record "3 days ago 08:00" 9
  record "2 days ago 07:30" 11
} >"$log"

start_program
wait_main_window

# No frame and no title bar; not in the taskbar; the design size, 1185 x 255 twips.
extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
[[ "$extents" == *"= 0, 0, 0, 0" ]] || fail "the display has a frame: $extents"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the display is in the taskbar"
[ "$(window_size "$main")" = "79x17" ] || fail "the display is $(window_size "$main") pixels"

# The text is the uptime, within a second of the clock, one second at a time.
previous=""
changes=0
for _ in $(seq 40); do
  text=$(shown_text)
  up=$(uptime_seconds)
  [[ "$text" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || { sleep 0.1; continue; }
  shown=$(text_seconds "$text")
  awk -v up="$up" -v shown="$shown" 'BEGIN {d = shown - up; exit !(d >= -1.0 && d <= 0.6)}' ||
    fail "the display shows $text ($shown s) at uptime $up"
  if [ -n "$previous" ] && [ "$text" != "$previous" ]; then
    changes=$((changes + 1))
    [ $((shown - $(text_seconds "$previous"))) -eq 1 ] || fail "the display went from $previous to $text"
  fi
  previous=$text
  sleep 0.1
done
[ "$changes" -ge 3 ] || fail "the display changed only $changes times in 4 seconds"
screenshot display "$main"
grep -h '^entry_to_first_paint' "$paint_log" | sed 's/^/start-up: /' || true

# A right-button release over it opens the Options window.
click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
sleep 0.5
xprop -id "$options" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the Options window is not in the taskbar"
[[ "$(xprop -id "$options" _NET_FRAME_EXTENTS)" != *"= 0, 0, 0, 0" ]] || fail "the Options window has no title bar"
[ "$(window_size "$options")" = "364x256" ] || fail "the Options window is $(window_size "$options")"
screenshot options "$options"

# Always on top: the check box at (3960, 1320) twips in the client area.
above() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
click_in "$options" 270 94
wait_until 5 above || fail "Always on top did not keep the display above"
click_in "$options" 270 94
wait_until 5 bash -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "clearing Always on top left the display above"
click_in "$options" 270 94
wait_until 5 above || fail "Always on top did not come back"

# Large: 1500 x 350 twips.
click_in "$options" 30 200
wait_until 5 bash -c "[ \"\$(xwininfo -id $main | awk '/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}')\" = 100x23 ]" ||
  fail "Large did not resize the display: $(window_size "$main")"

# Show Stats: the Statistics window, modal, narrow until Configure widens it.
click_in "$options" 316 196
stats=$(wait_window_named "Kestrova Statistics")
sleep 0.5
[ "$(window_size "$stats")" = "194x292" ] || fail "the Statistics window is $(window_size "$stats")"
screenshot statistics "$stats"
click_in "$stats" 60 276  # Configure
wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Width: 306'" || fail "Configure did not widen the window"
sleep 0.3
screenshot statistics-configure "$stats"
click_in "$stats" 148 276  # OK
wait_window_gone "Kestrova Statistics"

# Without a log: the warning instead.
rm -f "$log"
click_in "$options" 316 196
warning=$(wait_window_named "Warning")
sleep 0.5
# Wine may have made the box's X window anew once it was shown: ask again.
warning=$(wait_window_named "Warning")
screenshot warning "$warning"
xdotool key --window "$warning" Return 2>/dev/null || xdotool key Return
wait_window_gone "Warning"

# Exit: the settings keep the choices.
click_in "$options" 256 236
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
mapfile -t lines <"$ini"
[ "${lines[2]}${lines[3]}${lines[4]}" = $'False\rFalse\rTrue\r' ] || fail "sizes saved as ${lines[*]:2:3}"
[ "${lines[6]}" = $' 1 \r' ] || fail "on top saved as $(printf %q "${lines[6]}")"
[ ! -e "$log" ] || fail "a log was written with Keep Log File off"
echo "PASS $test_name"
