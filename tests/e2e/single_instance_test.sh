# A second copy started while one runs ends at once, shows nothing, and
# leaves the settings file and the log as they were, byte for byte.
source "$(dirname "$0")/lib.sh"

write_settings 1500 3000 False True False 1 0 7 30
start_time=$(date -d "2 days ago 09:00" +%s)
printf '%s,%s,"00:08:00:00"\r\n' "$(log_time "$start_time")" "$(log_time $((start_time + 28800)))" >"$log"

start_x
start_program
wait_main_window
first_pid=$app_pid
sleep 1
before=$(md5sum "$ini" "$log")

# Whatever the environment tells the second copy: its own runtime folder,
# none, one that does not exist, another home.
mkdir -p "$work/other-runtime" && chmod 700 "$work/other-runtime"
for environment in "XDG_RUNTIME_DIR=$work/other-runtime" "-u XDG_RUNTIME_DIR" \
  "XDG_RUNTIME_DIR=$work/missing" "-u XDG_DATA_HOME HOME=$work"; do
  # shellcheck disable=SC2086
  env $environment "$program" 2>>"$work/program.err" &
  second_pid=$!
  wait_until 5 bash -c "! kill -0 $second_pid" || fail "the second copy ($environment) kept running"
  status=0
  wait "$second_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the second copy ($environment) ended with status $status"
  [ -z "$(xdotool search --pid "$second_pid" 2>/dev/null)" ] ||
    fail "the second copy ($environment) made a window"
  [ "$(md5sum "$ini" "$log")" = "$before" ] || fail "the second copy ($environment) changed the files"
done
kill -0 "$first_pid" || fail "the first copy ended"

# The first copy still ends the proper way: its record follows the old one.
kill -TERM "$first_pid"
wait_exit 10 || fail "the first copy ended with status $?"
[ "$(wc -l <"$log")" -eq 2 ] || fail "the log has $(wc -l <"$log") lines"
check_session_record 5
echo "PASS $test_name"
