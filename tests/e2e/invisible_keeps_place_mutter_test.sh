# Invisible on and off keeps the display's place in a GNOME Wayland session
# (mutter nested in the private X server, the program on its Xwayland),
# which holds the borderless display in no frame; another client moves the
# display there, as a pointer drag does not reach mutter from xdotool.
# Skips where that session cannot start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/invisible_place_steps.sh"

start_x_server "$work" || fail "Xvfb did not start"
if ! start_wayland_desktop "$work"; then
  echo "SKIP ($test_name): no nested GNOME Wayland session here" >&2
  exit 77
fi
invisible_round_trip outside
echo "PASS $test_name"
