# The main display: a small window without a title bar or taskbar entry whose
# text is the uptime, changing with every second.
source "$(dirname "$0")/lib.sh"

start_x
start_program
wait_main_window

check_display_window
check_display_counts_seconds
check_title_stays

screenshot main "$main"

kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
[ ! -e "$log" ] || fail "a log was written with Keep Log File off"
echo "PASS $test_name"
