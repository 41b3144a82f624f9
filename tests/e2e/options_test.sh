# The Options window, opened with the right mouse button, and what it sets:
# always on top, the display size, the statistics, and Exit.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

start_x
start_program
wait_main_window

options_scenario
echo "PASS $test_name"
