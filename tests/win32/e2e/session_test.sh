# The session's end under Wine, as Windows shutting down sends it: the
# settings and this boot's record are written, the boot ended clean; a second copy ends at once,
# changes nothing, and the running copy shows its Options window, active;
# "/i" shows no window and still logs.
source "$(dirname "$0")/lib.sh"

end_session() {
  "$WINE" wineboot --end-session >/dev/null 2>&1 || true
}

# Keep Log File on, and a remembered position.
write_settings 1500 3000 False True False 1 0 7 30
start_program
wait_main_window
sleep 1
end_session
wait_exit 20 || fail "the program ended with status $?"
check_settings_file
check_session_record 1
mapfile -t lines <"$ini"
[ "${lines[0]}${lines[1]}" = $' 1500 \r 3000 \r' ] || fail "position saved as ${lines[*]:0:2}"
[ "${lines[5]}" = $' 1 \r' ] || fail "keep log saved as $(printf %q "${lines[5]}")"
# Beside the record, what the boot was: the system's end of the session (not
# a log-off) ended it as asked.
companion="$folder/Kestrova.bootinfo"
[ "$(wc -l <"$companion")" -eq 1 ] || fail "the companion has not one line: $(cat "$companion")"
boot=$(cat "$companion")
[ "${boot%%,*}" = "$(cut -d, -f1 "$log")" ] || fail "the companion's line is another boot's: $boot"
[[ "$boot" == *",clean  "$'\r' ]] || fail "the session's end did not end the boot clean: $boot"
echo "ok: the session's end saves and logs"

# A second copy ends at once, shows nothing, and leaves both files as they
# were; the running copy shows its Options window, the active one.
start_program
wait_main_window
first_pid=$app_pid
sleep 1
before=$(md5sum "$ini" "$log")
"$WINE" "$program" >>"$work/program.out" 2>&1 &
second_pid=$!
wait_until 10 bash -c "! kill -0 $second_pid" || fail "the second copy kept running"
status=0
wait "$second_pid" || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
[ -z "$(xdotool search --onlyvisible --pid "$second_pid" 2>/dev/null)" ] || fail "the second copy made a window"
[ "$(md5sum "$ini" "$log")" = "$before" ] || fail "the second copy changed the files"
options=$(wait_window_named "Kestrova Options")
wait_until 10 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $options ]" ||
  fail "the Options window is not the active one"
kill -0 "$first_pid" || fail "the first copy ended"
end_session
wait_exit 20 || fail "the first copy ended with status $?"
check_session_record 1  # the same boot: its record rewritten, not a second one
echo "ok: a second copy"

# "/i": no window at all, and the session's end still logs.
rm -f "$log"
start_program /i
sleep 4
kill -0 "$app_pid" || fail "the invisible program ended"
[ -z "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null)" ] || fail "a window is shown with /i"
end_session
wait_exit 20 || fail "the invisible program ended with status $?"
check_settings_file
check_session_record 1
echo "ok: /i"
echo "PASS $test_name"
