# With Keep Log File on, the session's record is written every minute too: a
# program killed outright after 70 seconds still leaves a record, at most a
# minute old.
source "$(dirname "$0")/lib.sh"

write_settings 1500 3000 False True False 1 0 7 30
start_x
start_program
wait_main_window
sleep 70
kill -KILL "$app_pid"
{ wait "$app_pid"; } 2>/dev/null || true
app_pid=""
[ -f "$log" ] || fail "no log after 70 seconds"
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines"
check_session_record 61
echo "PASS $test_name"
