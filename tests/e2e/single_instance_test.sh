# A second copy started while one runs ends at once, shows nothing of its
# own, and leaves the settings file and the log as they were, byte for
# byte; the running copy shows its Options window, raised and active, the
# way back to a display that may be hidden.
source "$(dirname "$0")/lib.sh"

write_settings 1500 3000 False True False 1 0 7 30
start_time=$(date -d "2 days ago 09:00" +%s)
printf '%s,%s,"00:08:00:00"\r\n' "$(log_time "$start_time")" "$(log_time $((start_time + 28800)))" >"$log"

start_x
# The running copy listens beside the user's own lock, which lies where the
# environment cannot move it.
user_runtime=/run/user/$(id -u)
if [ -d "$user_runtime" ] && [ "$(stat -c %u "$user_runtime")" = "$(id -u)" ]; then
  socket="$user_runtime/Kestrova.socket"
else
  socket="$(getent passwd "$(id -u)" | cut -d: -f6)/.local/share/Kestrova/Kestrova.socket"
fi
start_program /i
# Bound, not merely there: a killed copy may have left the file.
wait_until 10 grep -q " $socket\$" /proc/net/unix || fail "the first copy does not listen on $socket"
first_pid=$app_pid
before=$(md5sum "$ini" "$log")
[ -z "$(window_named "Kestrova Options")" ] || fail "the Options window is up before any second start"

# An ordinary window of someone else's that has the focus.
xmessage -title other-window -geometry 400x300+0+0 "another program" &
other_pid=$!
wait_until 10 bash -c "xdotool search --name '^other-window$' >/dev/null" ||
  fail "the other window did not appear"
other=$(xdotool search --name '^other-window$' | head -n1)

options=""
# Whatever the environment tells the second copy (its own runtime folder,
# none, one that does not exist, another home), and however the Options
# window was left: hidden, behind another window, minimised.
mkdir -p "$work/other-runtime" && chmod 700 "$work/other-runtime"
for environment in "XDG_RUNTIME_DIR=$work/other-runtime" "-u XDG_RUNTIME_DIR" \
  "XDG_RUNTIME_DIR=$work/missing" "-u XDG_DATA_HOME HOME=$work"; do
  case "$environment" in
    -u\ XDG_RUNTIME_DIR) xdotool windowactivate --sync "$other" ;;
    XDG_RUNTIME_DIR=$work/missing) xdotool windowminimize --sync "$options" ;;
    *) [ -z "$options" ] || { xdotool key Escape && wait_window_gone "Kestrova Options"; } ;;
  esac
  # The manager hands the focus on once it has seen the window go.
  wait_until 5 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" != '$options' ]" ||
    fail "the Options window is still active ($environment)"
  # shellcheck disable=SC2086
  env $environment "$program" 2>>"$work/program.err" &
  second_pid=$!
  wait_until 5 bash -c "! kill -0 $second_pid" || fail "the second copy ($environment) kept running"
  status=0
  wait "$second_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the second copy ($environment) ended with status $status"
  [ -z "$(xdotool search --pid "$second_pid" 2>/dev/null)" ] ||
    fail "the second copy ($environment) made a window"
  options=$(wait_window_named "Kestrova Options")
  wait_until 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $options ]" ||
    fail "the Options window is not the active one ($environment)"
  [ -z "$(window_named Kestrova)" ] || fail "the hidden display was shown ($environment)"
  [ "$(md5sum "$ini" "$log")" = "$before" ] || fail "the second copy ($environment) changed the files"
done
kill -0 "$first_pid" || fail "the first copy ended"
kill "$other_pid"
grep -q "^Kestrova: " "$work/program.err" && fail "a copy complained"

# The first copy still ends the proper way: its record follows the old one.
kill -TERM "$first_pid"
wait_exit 10 || fail "the first copy ended with status $?"
[ "$(wc -l <"$log")" -eq 2 ] || fail "the log has $(wc -l <"$log") lines"
check_session_record 5
echo "PASS $test_name"
