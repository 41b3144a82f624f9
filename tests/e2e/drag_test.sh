# Dragging the display with the left button moves it; the next start puts it
# back where it was left.
source "$(dirname "$0")/lib.sh"

start_x
start_program
wait_main_window
sleep 0.3
read -r x y < <(window_position "$main")

drag_display_from "$x" "$y"
sleep 0.3
read -r moved_x moved_y < <(window_position "$main")
[ "$moved_x" -eq $((x + 150)) ] && [ "$moved_y" -eq $((y + 100)) ] ||
  fail "dragged by (150, 100) from ($x, $y), the display is at ($moved_x, $moved_y)"

# The mouse is free again: moving it moves nothing.
xdotool mousemove 5 5
sleep 0.3
[ "$(window_position "$main")" = "$moved_x $moved_y" ] || fail "the display kept following the mouse"

kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
mapfile -t lines <"$ini"
[ "${lines[0]}" = " $((moved_y * 15)) "$'\r' ] && [ "${lines[1]}" = " $((moved_x * 15)) "$'\r' ] ||
  fail "saved position $(printf %q "${lines[0]}") $(printf %q "${lines[1]}") for ($moved_x, $moved_y)"

start_program
wait_main_window
sleep 0.3
[ "$(window_position "$main")" = "$moved_x $moved_y" ] ||
  fail "restarted at ($(window_position "$main")), left at ($moved_x, $moved_y)"
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
echo "PASS $test_name"
