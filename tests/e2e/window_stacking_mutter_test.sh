# Statistics above Options, Options a window of its own, and minimising
# either leaves the display, in a GNOME Wayland session: mutter nested in
# the private X server, its Xwayland running the program (see
# stacking_steps.sh). Skips where that session cannot start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/stacking_steps.sh"

write_two_past_sessions
manager=mutter
start_x_server "$work" || fail "Xvfb did not start"
if ! start_wayland_desktop "$work"; then
  echo "SKIP ($test_name): no nested GNOME Wayland session here" >&2
  exit 77
fi
scenario
echo "PASS $test_name"
