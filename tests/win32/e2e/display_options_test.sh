# The display and the Options window under Wine, driven as a user would: the
# uptime changing every second in a window without a title bar, the right
# button's Options window, always on top, a display size, the statistics,
# the warning without a log, and Exit.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

start_program
wait_main_window
check_display_window
check_display_counts_seconds
screenshot display "$main"
grep -h '^entry_to_first_paint' "$paint_log" | sed 's/^/start-up: /' || true

options_scenario
echo "PASS $test_name"
