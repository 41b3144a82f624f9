# The display and the Options window under Wine, driven as a user would: the
# uptime changing every second in a window without a title bar, the right
# button's Options window, always on top, a display size, the statistics,
# the warning without a log, and Exit.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

KESTROVA_PAINT_LOG="$work/paint.log" start_program
wait_main_window
check_display_window
check_display_counts_seconds
screenshot display "$main"
[ -s "$work/paint.log" ] && echo "start-up: $(cat "$work/paint.log")"

options_scenario
echo "PASS $test_name"
