# The first input a newly started display is given counts: a right-click
# opens the Options window, and so does Enter after a left click.
source "$(dirname "$0")/lib.sh"

start_x
for round in 1 2 3; do
  start_program
  wait_main_window
  click_in "$main" 20 8 3
  wait_until 5 has_window_matching "^Kestrova Options\$" || fail "round $round: the first right-click did not open Options"
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"

  start_program
  wait_main_window
  click_in "$main" 20 8
  press Return
  wait_until 5 has_window_matching "^Kestrova Options\$" || fail "round $round: Enter after the first click did not open Options"
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"
done
echo "PASS $test_name"
