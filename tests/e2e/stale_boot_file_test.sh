# A whole record the log has is never rolled back to the older one the boot
# file holds. Two starts in one boot: the first writes the boot's record at
# its exit (the boot file holds it too); the second's minute rewrites the
# line in place inside one 512-byte sector, which leaves the boot file as it
# was, and then it is killed. Records are put above the line (as an import
# of past boots does), so it crosses a sector boundary, and the next boot
# starts: a private mount namespace with another boot id stands in for it.
# The newer record stays.
source "$(dirname "$0")/lib.sh"

# The boot's record at byte 295: inside the first sector.
older=$'#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,"00:10:00:00"\r\n'
printf '%s%s%s%s%s' "$older" "$older" "$older" "$older" "$older" >"$log"
write_settings 1500 3000 False True False 1 0 7 30
start_x

# Starts the program, waits for its display, waits `seconds` more and ends
# it as the session's end would: it writes its record. Any further
# arguments are a command to run it under.
run_for() {
  local seconds=$1
  shift
  XDG_RUNTIME_DIR="$work/runtime" "$@" "$program" 2>>"$work/program.err" &
  app_pid=$!
  wait_main_window
  sleep "$seconds"
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"
}

run_for 0
[ "$(wc -l <"$log")" -eq 6 ] || fail "the first start left: $(cat "$log")"
first=$(tail -n1 "$log")
start_program
wait_main_window
sleep 65
kill -KILL "$app_pid"
{ wait "$app_pid"; } 2>/dev/null || true
app_pid=""
newer=$(tail -n1 "$log")
[ "$newer" != "$first" ] || fail "the minute's record was not written"
remembered=$(tail -n1 "$folder/Kestrova.boot")
[ "$newer" != "$remembered" ] ||
  fail "the boot file holds the newest record: the fixture needs it older"

# Three records put above the boot's: it now starts at byte 472, across
# the sector boundary at 512.
{ printf '%s%s%s' "$older" "$older" "$older"; cat "$log"; } >"$work/moved.log"
cp "$work/moved.log" "$log"

cat /proc/sys/kernel/random/uuid >"$work/boot_id"
unshare -m true 2>/dev/null || { echo "SKIP $test_name: no mount namespace"; exit 77; }
run_for 0 unshare -m sh -c 'mount --bind "$0" /proc/sys/kernel/random/boot_id && exec "$@"' \
  "$work/boot_id"
mapfile -t lines <"$log"
[ "${#lines[@]}" -eq 10 ] || fail "the log has ${#lines[@]} lines: $(cat "$log")"
[ "${lines[8]}" = "$newer" ] ||
  fail "the record was rolled back: $(printf %q "${lines[8]}"), was $(printf %q "$newer")"
echo "PASS $test_name"
