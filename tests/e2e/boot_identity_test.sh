# Two starts in one boot: between them the wall clock was set 10 seconds
# forward (a time correction after boot) and a note was typed after the
# boot's record. The second start knows the boot by the system's identity
# of it, not by the start the clock now gives: the log keeps one record for
# the boot, with the first start's start time, and the note after it.
source "$(dirname "$0")/lib.sh"

write_settings 1500 3000 False True False 1 0 7 30
start_x
# Only the wall clock moves: the uptime stays the system's (see
# clock_change_test.sh for why the library is preloaded directly).
libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$')

# Starts the program with the wall clock `offset` seconds ahead, waits for
# its display and ends it as the session's end would: it writes its record.
run_with_clock_ahead() {
  LD_PRELOAD="$libfaketime" FAKETIME="+$1" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    XDG_RUNTIME_DIR="$work/runtime" "$program" 2>>"$work/program.err" &
  app_pid=$!
  wait_main_window
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"
}

run_with_clock_ahead 0
[ "$(wc -l <"$log")" -eq 1 ] || fail "the first start left $(wc -l <"$log") lines: $(cat "$log")"
first=$(head -n1 "$log")
[ -s "$folder/Kestrova.boot" ] || fail "the boot was not remembered beside the log"
note=$'Went to the meeting, back at three\r'
printf '%s\n' "$note" >>"$log"

run_with_clock_ahead 10
mapfile -t lines <"$log"
[ "${#lines[@]}" -eq 2 ] || fail "the log has ${#lines[@]} lines for one boot and a note: $(cat "$log")"
[ "${lines[0]%%,*}" = "${first%%,*}" ] ||
  fail "the record's start moved with the clock: ${lines[0]%%,*}, first ${first%%,*}"
[ "${lines[0]}" != "$first" ] || fail "the second start did not rewrite the boot's record"
[ "${lines[1]}" = "$note" ] || fail "the note did not keep its bytes: $(printf %q "${lines[1]}")"
echo "PASS $test_name"
