# The Options window is a window of its own to the window manager; the
# Statistics window and the message boxes are dialogs of the window they were
# opened from: of the dialog type, owned by that window. Its screenshots (the
# display, Options, Statistics with and without its chart, a message box) are
# the ones the README shows: scripts/update-screenshots copies them.
source "$(dirname "$0")/lib.sh"

# Sessions over the last weeks, so the windows and the chart have something
# to show; one runs past midnight. Beside each record its companion line
# tells how many of its minutes it slept (the fourth argument), so the
# chart's bars show their time asleep; the oldest tells nothing.
companion=${log%.log}.bootinfo
record() {
  local start_epoch
  start_epoch=$(date -d "$1" +%s)
  printf '%s,%s,"00:%02d:%02d:00"\r\n' "$(log_time "$start_epoch")" \
    "$(log_time $((start_epoch + $2 * 3600 + $3 * 60)))" "$2" "$3"
  [ -n "${4:-}" ] || return 0
  local up=$(($2 * 3600 + $3 * 60))
  printf '%s,,,,,,%010d,%010d,000001,clean  \r\n' "$(log_time "$start_epoch")" \
    $((up - $4 * 60)) $(($4 * 60)) >>"$companion"
}
: >"$companion"
{
  record "27 days ago 08:50" 8 15
  record "24 days ago 10:00" 4 40 0
  record "20 days ago 08:20" 9 5 95
  record "16 days ago 07:45" 6 20 30
  record "12 days ago 08:02" 11 30 180
  record "9 days ago 20:30" 6 0 45
  record "6 days ago 08:12" 9 41 149
  record "3 days ago 07:55" 10 5 70
  record "1 day ago 08:30" 8 47 120
} >"$log"
write_settings 1500 3000 False True False 1 0 7 30

# The window is a dialog owned by the window `owner`.
check_dialog() {
  local window=$1 name=$2 owner=$3
  xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' ||
    fail "$name is not a dialog: $(xprop -id "$window" _NET_WM_WINDOW_TYPE)"
  local found
  found=$(xprop -id "$window" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [ -n "$found" ] && [ $((found)) -eq $((owner)) ] ||
    fail "$name belongs to window ${found:-none}, not $owner"
}

# The Options window belongs to no window and is of no dialog type.
check_top_level() {
  xprop -id "$options" WM_TRANSIENT_FOR | grep -q 'window id' &&
    fail "the Options window belongs to another: $(xprop -id "$options" WM_TRANSIENT_FOR)"
  xprop -id "$options" _NET_WM_WINDOW_TYPE | grep -q DIALOG &&
    fail "the Options window is a dialog"
  net_wm_state "$options" | grep -q SKIP_TASKBAR && fail "the Options window is not in the taskbar"
  return 0
}

# A box opens in the middle of the Options window, sized to its text: a
# line of text, the margins and a row of buttons.
check_over_options() {
  local box=$1 name=$2 box_x box_y box_w box_h x y w h
  read -r box_x box_y < <(window_position "$box")
  read -r box_w box_h < <(window_size "$box" | tr x ' ')
  read -r x y < <(window_position "$options")
  read -r w h < <(window_size "$options" | tr x ' ')
  local off_x=$(((box_x + box_w / 2) - (x + w / 2))) off_y=$(((box_y + box_h / 2) - (y + h / 2)))
  [ "${off_x#-}" -le 1 ] && [ "${off_y#-}" -le 1 ] ||
    fail "$name at ($box_x, $box_y) ${box_w}x$box_h is not in the middle of Options at ($x, $y) ${w}x$h"
  [ "$box_h" -le 90 ] || fail "$name is ${box_w}x$box_h for one line of text"
}

start_x
start_program
wait_main_window
sleep 1.2  # the first tick's uptime
screenshot guide-display "$main"

click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
check_top_level
xdotool mousemove 1000 740  # no tooltip in the picture
sleep 1.2                   # the summary
screenshot guide-options "$options"

click_in "$options" 316 196  # Show Stats
stats=$(wait_window_named "Kestrova Statistics")
check_dialog "$stats" "the Statistics window" "$options"
xdotool mousemove 1000 740
sleep 0.5
screenshot guide-statistics "$stats"
[ "$(window_size "$stats")" = 194x292 ] || fail "the Statistics window is $(window_size "$stats")"

# Configure, then Chart: the uptime per day opens below the blocks.
click_in "$stats" 60 276  # Configure
wait_until 5 bash -c "[ \"\$(xwininfo -id $stats | awk '/Width:/ {print \$2}')\" = 306 ]" ||
  fail "Configure did not widen the Statistics window"
click_in "$stats" 260 248  # Chart
wait_until 5 bash -c "[ \"\$(xwininfo -id $stats | awk '/Height:/ {print \$2}')\" = 452 ]" ||
  fail "Chart did not open the chart: the window is $(window_size "$stats")"
xdotool mousemove 1000 740
sleep 0.5
screenshot guide-statistics-chart "$stats"
click_in "$stats" 148 276  # OK
wait_window_gone "Kestrova Statistics"

click_in "$options" 236 196  # Clear
confirm=$(wait_window_named "Confirm")
check_dialog "$confirm" "the message box" "$options"
xdotool mousemove 1000 740
sleep 0.5
check_over_options "$confirm" "the Clear box"
screenshot guide-message-box "$confirm"
screenshot guide-message-box-over-options "$options"
confirm_frame=$(frame_of "$confirm")
xdotool key n
wait_window_gone "Confirm"
wait_frame_gone "$confirm_frame"  # it stood over the Invisible box
[ "$(wc -l <"$log")" -ge 3 ] || fail "No cleared the log"

# Invisible mode hides the display; shown again, it is a new window, and the
# Options window still belongs to none.
click_in "$options" 270 118  # Invisible
confirm=$(wait_window_named "Confirm")
confirm_frame=$(frame_of "$confirm")
xdotool key y
wait_window_gone "Confirm"
wait_frame_gone "$confirm_frame"
wait_until 5 bash -c "! xdotool search --all --pid $app_pid --onlyvisible --name '$main_pattern'" ||
  fail "Invisible left the display on the screen"
click_in "$options" 270 118  # Invisible off
wait_main_window
sleep 0.5
check_top_level

click_in "$options" 256 236  # Exit
wait_exit 10 || fail "the program ended with status $?"
echo "PASS $test_name"
