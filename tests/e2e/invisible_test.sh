# "/i" starts the program with no window on the screen; it still ticks, and
# its exit still saves and logs. "/I" is not the switch.
source "$(dirname "$0")/lib.sh"

# Nothing of the program is mapped on the screen.
mapped_windows() {
  xdotool search --all --pid "$app_pid" --onlyvisible --name '.*' 2>/dev/null | wc -l
}

write_settings 1500 3000 False True False 1 0 7 30
start_x
start_program /i
sleep 3
kill -0 "$app_pid" || fail "the program ended"
[ "$(mapped_windows)" -eq 0 ] || fail "a window is shown with /i"
screenshot invisible
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
check_session_record 5

start_program /I
wait_main_window
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
echo "PASS $test_name"
