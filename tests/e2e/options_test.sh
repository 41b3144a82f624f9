# The Options window, opened with the right mouse button, and what it sets:
# always on top, the display size, the statistics, and Exit.
source "$(dirname "$0")/lib.sh"

# Two sessions in the log, two and three days ago, so the statistics have
# something to show.
record() {
  local start=$1 hours=$2
  local start_epoch
  start_epoch=$(date -d "$start" +%s)
  printf '%s,%s,"00:%02d:00:00"\r\n' "$(log_time "$start_epoch")" \
    "$(log_time $((start_epoch + hours * 3600)))" "$hours"
}
{
  record "3 days ago 08:00" 9
  record "2 days ago 07:30" 11
} >"$log"

start_x
start_program
wait_main_window

# Click in a window at client coordinates (pixels).
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
sleep 0.5
net_wm_state "$options" | grep -q SKIP_TASKBAR && fail "the Options window is not in the taskbar"
extents=$(xprop -id "$options" _NET_FRAME_EXTENTS)
[[ "$extents" != *"= 0, 0, 0, 0" ]] || fail "the Options window has no title bar"
screenshot options "$options"

# Always on top: the check box at (3960, 1320) twips in the client area.
click_in "$options" 270 94
wait_until 5 bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "Always on top did not keep the display above"
click_in "$options" 270 94
wait_until 5 bash -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "clearing Always on top left the display above"
click_in "$options" 270 94
wait_until 5 bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "Always on top did not come back"

# Large: 1500 x 350 twips.
click_in "$options" 30 200
wait_until 5 bash -c "xwininfo -id $main | grep -q 'Width: 100' && xwininfo -id $main | grep -q 'Height: 23'" ||
  fail "Large did not resize the display: $(xwininfo -id "$main" | grep -E 'Width|Height' | tr '\n' ' ')"

# Show Stats: the Statistics window, modal, narrow until Configure widens it.
click_in "$options" 316 196
stats=$(wait_window_named "Kestrova Statistics")
sleep 0.5
width=$(xwininfo -id "$stats" | awk '/Width:/ {print $2}')
[ "$width" -eq 194 ] || fail "the Statistics window is $width pixels wide"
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
screenshot warning "$warning"
xdotool key Return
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
