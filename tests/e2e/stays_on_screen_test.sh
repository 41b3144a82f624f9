# A window that opens or grows stays inside the work area: at 144 dpi on a
# small screen (1600 x 1000), the Statistics window opened from an Options
# window low on the screen grows by its chart (to 459 x 678) without
# reaching past the work area's bottom. Under openbox with room kept for a
# panel (its screenshot is the README's), and on a bare X server, where no
# manager keeps a window on the screen for it.
source "$(dirname "$0")/lib.sh"

# The work area's bottom edge, in pixels.
bottom_edge=1000

# The window with its frame lies inside the work area.
check_inside() {
  local window=$1 name=$2 x y w h left right top bottom
  read -r x y < <(window_position "$window")
  read -r w h < <(window_size "$window" | tr x ' ')
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= //p') || true # no manager, no frame
  left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + w + right)) -le 1600 ] && [ $((y + h + bottom)) -le "$bottom_edge" ] ||
    fail "$name: the window at ($x, $y) ${w}x$h with its frame ($left, $right, $top, $bottom) is not inside the work area, 1600x$bottom_edge"
}

# Options low on the screen, Show Stats, Configure and Chart: the
# Statistics window grows from 291 x 438 to 459 x 678 and stays inside.
# With an argument, the Statistics window is first moved to that place.
grow_statistics() {
  start_program
  wait_main_window
  sleep 0.5
  click_in "$main" 30 12 3
  options=$(wait_window_named "Kestrova Options")
  sleep 0.5
  [ "$(window_size "$options")" = 546x384 ] || fail "the Options window is $(window_size "$options")"
  # With room for itself but not for the grown Statistics window.
  xdotool windowmove "$options" 300 480
  wait_until 5 bash -c "xwininfo -id $options | grep -q 'Absolute upper-left Y:  *480'" ||
    fail "the Options window did not move: $(window_position "$options")"

  click_in "$options" 474 294 # Show Stats
  stats=$(wait_window_named "Kestrova Statistics")
  sleep 0.5
  if [ $# -gt 0 ]; then
    xdotool windowmove "$stats" "$1" "$2"
    wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Absolute upper-left Y:  *$2'" ||
      fail "the Statistics window did not move: $(window_position "$stats")"
    sleep 0.3
  fi
  check_inside "$stats" "opened"
  click_in "$stats" 90 414 # Configure
  wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Width: 459'" ||
    fail "Configure did not widen the window: $(window_size "$stats")"
  click_in "$stats" 390 372 # Chart
  wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Height: 678'" ||
    fail "Chart did not open the chart: the window is $(window_size "$stats")"
  sleep 0.5
  check_inside "$stats" "grown by the chart"
}

# Exit from Options, once Statistics is closed.
close_and_exit() {
  click_in "$stats" 222 414 # OK
  wait_window_gone "Kestrova Statistics"
  click_in "$options" 384 354 # Exit
  wait_exit 10 || fail "the program ended with status $?"
}

write_two_past_sessions
write_settings 1500 3000 False True False 1 0 7 30
x_server_options=(-dpi 144)

# Under openbox, with a panel's worth of room kept free at the bottom.
start_x_server "$work" 1600x1000x24 || fail "Xvfb did not start"
mkdir -p "$work/config/openbox"
cat >"$work/config/openbox/rc.xml" <<'EOF'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>80</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF
start_window_manager "$work" || fail "openbox did not start"
xprop -root _NET_WORKAREA | grep -q '= 0, 0, 1600, 920' ||
  fail "openbox keeps no room for a panel: $(xprop -root _NET_WORKAREA)"
bottom_edge=920
grow_statistics
xdotool mousemove 1590 990 # no tooltip in the picture
sleep 0.3
screenshot guide-statistics-chart-small-screen
close_and_exit
stop_x

# With no window manager to keep it on the screen: the user put the window
# low, where the chart would take it past the bottom.
start_x_server "$work" 1600x1000x24 || fail "Xvfb did not start"
bottom_edge=1000
grow_statistics 427 481
close_and_exit
echo "PASS $test_name"
