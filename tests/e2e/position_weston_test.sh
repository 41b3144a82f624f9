# The position saved is where the user sees the display, also under a
# compositor that holds each window inside a larger frame of its own
# (weston, through Xwayland): it reports the window's offset in that frame,
# which must not be taken for its place. Skips where weston cannot start.
source "$(dirname "$0")/lib.sh"

if ! start_weston_desktop "$work"; then
  echo "SKIP ($test_name): no headless weston session here" >&2
  exit 77
fi
start_program
wait_main_window
sleep 1
read -r x y < <(window_position "$main")
[ -n "$x" ] || fail "the display has no place"
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
mapfile -t lines <"$ini"
[ "${lines[0]}" = " $((y * 15)) "$'\r' ] && [ "${lines[1]}" = " $((x * 15)) "$'\r' ] ||
  fail "saved position $(printf %q "${lines[0]}") $(printf %q "${lines[1]}") for ($x, $y)"
echo "PASS $test_name"
