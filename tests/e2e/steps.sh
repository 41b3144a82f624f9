# The steps of the scenarios both programs go through, the Linux one under
# openbox and the Windows one under Wine: the same windows at the same
# places, so the same clicks and checks. Sourced by common.sh. Each lib.sh
# provides `fail`, `screenshot`, `answer_with_return`, `$log`, `$ini` and
# `$app_pid`; the steps set `$main`, `$options`, `$stats` and `$warning`.

# Two sessions in the log, two and three days ago, so the statistics have
# something to show.
write_two_past_sessions() {
  past_session() {
    local start_epoch
    start_epoch=$(date -d "$1" +%s)
    printf '%s,%s,"00:%02d:00:00"\r\n' "$(log_time "$start_epoch")" \
      "$(log_time $((start_epoch + $2 * 3600)))" "$2"
  }
  {
    past_session "3 days ago 08:00" 9
    past_session "2 days ago 07:30" 11
  } >"$log"
}

# The display: no frame and no title bar, not in the taskbar, and the design
# size, 1185 x 255 twips, until a size is chosen.
check_display_window() {
  local extents
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
  [[ "$extents" == *"= 0, 0, 0, 0" ]] || fail "the display has a frame: $extents"
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the display is in the taskbar"
  [ "$(window_size "$main")" = "79x17" ] || fail "the display is $(window_size "$main") pixels"
}

# Every reading over a few seconds: the text is the uptime rounded to whole
# seconds (it turns at the half second), within a second of the clock read
# just after it, one second at a time. (How exactly it turns is measured by
# bench/gui_bench.sh.)
check_display_counts_seconds() {
  local previous="" changes=0 text up shown
  for _ in $(seq 40); do
    text=$(shown_text "$main")
    up=$(uptime_seconds)
    [[ "$text" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || { sleep 0.1; continue; }
    shown=$(text_seconds "$text")
    awk -v up="$up" -v shown="$shown" 'BEGIN {d = shown - up; exit !(d >= -1.0 && d <= 0.6)}' ||
      fail "the display shows $text ($shown s) at uptime $up"
    if [ -n "$previous" ] && [ "$text" != "$previous" ]; then
      changes=$((changes + 1))
      [ $((shown - $(text_seconds "$previous"))) -eq 1 ] ||
        fail "the display went from $previous to $text"
    fi
    previous=$text
    sleep 0.1
  done
  [ "$changes" -ge 3 ] || fail "the display changed only $changes times in 4 seconds"
}

# The text changes, the title does not: the window manager is not woken.
check_title_stays() {
  local name title
  for name in WM_NAME _NET_WM_NAME; do
    title=$(xprop -id "$main" "$name" | sed -n 's/^[A-Z_]*([A-Z_0-9]*) = "\(.*\)"$/\1/p')
    [ "$title" = Kestrova ] || fail "the display's $name is \"$title\", not the program's title"
  done
}

# A right-button release over the display opens the Options window, which
# has a title bar and a taskbar entry.
open_options() {
  click_in "$main" 20 8 3
  options=$(wait_window_named "Kestrova Options")
  sleep 0.5
  xprop -id "$options" _NET_WM_STATE | grep -q SKIP_TASKBAR &&
    fail "the Options window is not in the taskbar"
  [[ "$(xprop -id "$options" _NET_FRAME_EXTENTS)" != *"= 0, 0, 0, 0" ]] ||
    fail "the Options window has no title bar"
  [ "$(window_size "$options")" = "364x256" ] || fail "the Options window is $(window_size "$options")"
}

# Always on top, the check box at (3960, 1320) twips in the client area:
# on, off, and on again.
toggle_always_on_top() {
  local above="xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  click_in "$options" 270 94
  wait_until 5 bash -c "$above" || fail "Always on top did not keep the display above"
  click_in "$options" 270 94
  wait_until 5 bash -c "! $above" || fail "clearing Always on top left the display above"
  click_in "$options" 270 94
  wait_until 5 bash -c "$above" || fail "Always on top did not come back"
}

# Large: 1500 x 350 twips.
choose_large() {
  click_in "$options" 30 200
  wait_until 5 bash -c "xwininfo -id $main | grep -q 'Width: 100' && xwininfo -id $main | grep -q 'Height: 23'" ||
    fail "Large did not resize the display: $(window_size "$main")"
}

# Show Stats: the Statistics window, modal, narrow until Configure widens it;
# OK closes it.
show_statistics() {
  click_in "$options" 316 196
  stats=$(wait_window_named "Kestrova Statistics")
  sleep 0.5
  [ "$(window_size "$stats")" = "194x292" ] || fail "the Statistics window is $(window_size "$stats")"
  screenshot statistics "$stats"
  click_in "$stats" 60 276  # Configure
  wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Width: 306'" ||
    fail "Configure did not widen the window"
  sleep 0.3
  screenshot statistics-configure "$stats"
  click_in "$stats" 148 276  # OK
  wait_window_gone "Kestrova Statistics"
}

# Without a log, Show Stats warns instead; Return answers.
warn_without_log() {
  rm -f "$log"
  click_in "$options" 316 196
  warning=$(wait_window_named "Warning")
  sleep 0.5
  # The box's X window may have been made anew once it was shown: ask again.
  warning=$(wait_window_named "Warning")
  screenshot warning "$warning"
  answer_with_return "$warning"
  wait_window_gone "Warning"
}

# Exit: the program ends, and the settings keep Large and Always on top; with
# Keep Log File off no log was written.
exit_keeps_the_choices() {
  click_in "$options" 256 236
  wait_exit 10 || fail "the program ended with status $?"
  check_settings_file
  local -a lines
  mapfile -t lines <"$ini"
  [ "${lines[2]}${lines[3]}${lines[4]}" = $'False\rFalse\rTrue\r' ] ||
    fail "sizes saved as ${lines[*]:2:3}"
  [ "${lines[6]}" = $' 1 \r' ] || fail "on top saved as $(printf %q "${lines[6]}")"
  [ ! -e "$log" ] || fail "a log was written with Keep Log File off"
}

# The whole Options window, as a user goes through it: always on top, Large,
# the statistics, the warning without a log, and Exit.
options_scenario() {
  open_options
  screenshot options "$options"
  toggle_always_on_top
  choose_large
  show_statistics
  warn_without_log
  exit_keeps_the_choices
}

# --- The keyboard ---

# Keys as a user types them, to the window that has the focus.
press() {
  xdotool key --clearmodifiers "$@"
}

is_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# A left click gives the display the keyboard focus.
focus_display() {
  click_in "$main" 20 8
  wait_until 5 is_active "$main" || fail "the display did not take the focus"
}

wait_display_size() {
  wait_until 5 bash -c "[ \"\$(xwininfo -id $main | awk '/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}')\" = $1 ]" ||
    fail "the display is $(window_size "$main"), not $1 pixels"
}

# From the display, Enter, Space, the Menu key and Shift+F10 each open the
# Options window; Escape hides it again.
keyboard_opens_options() {
  local key
  for key in Return space Menu shift+F10; do
    focus_display
    [ "$key" = Return ] && screenshot display-focus "$main"
    press "$key"
    options=$(wait_window_named "Kestrova Options")
    wait_until 5 is_active "$options" || fail "the Options window did not take the focus"
    press Escape
    wait_window_gone "Kestrova Options"
  done
  focus_display
  press Return
  options=$(wait_window_named "Kestrova Options")
  wait_until 5 is_active "$options" || fail "the Options window did not take the focus"
}

# In the Options window: Alt+L goes to Small, again to Large (they share the
# key); the arrow back up to Medium. Alt+S opens the statistics, where the
# first focus is in sight: Enter is OK, and Escape closes as well. Enter in
# the Options window is its OK.
keyboard_in_options() {
  press alt+l
  wait_display_size 64x15
  press alt+l
  wait_display_size 100x23
  press Up
  wait_display_size 81x17

  press alt+s
  stats=$(wait_window_named "Kestrova Statistics")
  wait_until 5 is_active "$stats" || fail "the Statistics window did not take the focus"
  sleep 0.3
  screenshot statistics-focus "$stats"
  press Return
  wait_window_gone "Kestrova Statistics"
  wait_until 5 is_active "$options" || fail "the focus did not come back to Options"
  press alt+s
  stats=$(wait_window_named "Kestrova Statistics")
  wait_until 5 is_active "$stats" || fail "the Statistics window did not take the focus"
  escape_held_closes_one_window

  wait_until 5 is_active "$options" || fail "the focus did not come back to Options"
  press Return
  wait_window_gone "Kestrova Options"
}

# Escape held down in Statistics closes it alone: the Options window it goes
# back to takes neither the key nor its repeats. (The second is longer than
# the key's repeat delay.)
escape_held_closes_one_window() {
  xdotool keydown Escape
  wait_window_gone "Kestrova Statistics"
  sleep 1
  local options_left
  options_left=$(window_named "Kestrova Options")
  xdotool keyup Escape
  [ -n "$options_left" ] || fail "Escape held in Statistics closed Options as well"
}

# Back from the display, Alt+X ends the program, which saved Medium.
keyboard_exit() {
  focus_display
  press Return
  options=$(wait_window_named "Kestrova Options")
  wait_until 5 is_active "$options" || fail "the Options window did not take the focus"
  press alt+x
  wait_exit 10 || fail "the program ended with status $?"
  local -a lines
  mapfile -t lines <"$ini"
  [ "${lines[2]}${lines[3]}${lines[4]}" = $'False\rTrue\rFalse\r' ] ||
    fail "sizes saved as ${lines[*]:2:3}"
}
