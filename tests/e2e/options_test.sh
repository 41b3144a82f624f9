# The Options window, opened with the right mouse button, and what it sets:
# always on top, the display size, the statistics, and Exit.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

start_x
start_program
wait_main_window

open_options
screenshot options "$options"
toggle_always_on_top
choose_large
show_statistics
warn_without_log
exit_keeps_the_choices
echo "PASS $test_name"
