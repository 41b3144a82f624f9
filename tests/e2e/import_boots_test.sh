# --import-boots on the real program, without a display: boots from journal
# files (written by the journal's own receiver) go into a log that already
# holds records, byte for byte and in their places; a second import adds
# nothing; --dry-run writes nothing; while a copy runs nothing changes. The
# journal library is never linked in, nor loaded by the display's run.
source "$(dirname "$0")/lib.sh"

# Central European time, spelled out so no time-zone files are needed.
export TZ="CET-1CEST,M3.5.0,M10.5.0/3"
receiver=/lib/systemd/systemd-journal-remote
[ -x "$receiver" ] || fail "$receiver is missing (package systemd-journal-remote)"

if readelf -d "$program" | grep NEEDED | grep -q libsystemd; then
  fail "the program is linked against libsystemd"
fi

# The export format: KEY=value lines, a blank line after each entry.
sequence=0
entry() {  # boot id, boot instant (microseconds), monotonic time (microseconds)
  sequence=$((sequence + 1))
  printf '__CURSOR=s=fixture;i=%d\n__REALTIME_TIMESTAMP=%d\n__MONOTONIC_TIMESTAMP=%d\n' \
    "$sequence" $(($2 + $3)) "$3"
  printf '_BOOT_ID=%s\n_HOSTNAME=fixture\nMESSAGE=entry %d\n\n' "$1" "$sequence"
}
boot() {  # boot id, boot instant (microseconds), monotonic times of its entries
  local id=$1 instant=$2
  shift 2
  for monotonic in "$@"; do entry "$id" "$instant" "$monotonic"; done
}
current=$(tr -d - </proc/sys/kernel/random/boot_id)
{
  # 2024-03-01 09:00:00.75 local, until 14:00:00.75
  boot 0123456789abcdef0123456789abcdef 1709280000750000 1200000 60000000 18000000000
  # 2024-03-05 09:00:00, until 10:00:02
  boot 11111111111111111111111111111111 1709625600000000 2000000 3600000000 3602000000
  # 2024-03-08 21:00:00, until midnight exactly
  boot 22222222222222222222222222222222 1709928000000000 1000000 10800000000
  # 2024-04-02 08:00:00 summer time, until 10:00:01
  boot 33333333333333333333333333333333 1712037600000000 1000000 7201000000
  # The boot this machine runs in, whatever its files say: never imported.
  boot "$current" 1712300000000000 1000000 2000000
} >"$work/boots.export"
mkdir "$work/journal"
"$receiver" --output="$work/journal/boots.journal" --split-mode=none "$work/boots.export" \
  2>/dev/null || fail "the journal receiver failed"

# A byte-order mark, records, a damaged line, and the last line.
printf '\xEF\xBB\xBF#2024-03-03 10:00:00#,#2024-03-03 11:00:00#,"00:01:00:00"\r\n' >"$log"
printf 'a line the program never wrote\r\n' >>"$log"
printf '#2024-03-06 07:00:00#,#2024-03-06 19:00:00#,"00:12:00:00"\r\n' >>"$log"
printf '#2024-04-10 09:00:00#,#2024-04-10 12:00:00#,"00:03:00:00"\r\n' >>"$log"
cp "$log" "$work/log.before"

added_a='#2024-03-01 09:00:00#,#2024-03-01 14:00:00#,"00:05:00:00"'
added_b='#2024-03-05 09:00:00#,#2024-03-05 10:00:02#,"00:01:00:02"'
added_c='#2024-03-08 21:00:00#,#2024-03-09#,"00:03:00:00"'
added_d='#2024-04-02 08:00:00#,#2024-04-02 10:00:01#,"00:02:00:01"'
{
  printf '\xEF\xBB\xBF%s\r\n' "$added_a"
  printf '#2024-03-03 10:00:00#,#2024-03-03 11:00:00#,"00:01:00:00"\r\n'
  printf 'a line the program never wrote\r\n'
  printf '%s\r\n' "$added_b"
  printf '#2024-03-06 07:00:00#,#2024-03-06 19:00:00#,"00:12:00:00"\r\n'
  printf '%s\r\n%s\r\n' "$added_c" "$added_d"
  printf '#2024-04-10 09:00:00#,#2024-04-10 12:00:00#,"00:03:00:00"\r\n'
} >"$work/log.expected"

import() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
    "$program" --import-boots --journal-directory "$work/journal" "$@"
}

# A dry run prints the four records and writes nothing.
status=0
import --dry-run >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the dry run ended with status $status: $(cat "$work/err")"
printf '%s\n' "$added_a" "$added_b" "$added_c" "$added_d" | cmp -s - "$work/out" ||
  fail "the dry run printed: $(cat "$work/out")"
cmp -s "$log" "$work/log.before" || fail "the dry run changed the log"
files=$(ls -A "$folder" | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "Kestrova.log kestrova " ] || fail "the dry run left files: $files"

# The import.
import >"$work/out" 2>"$work/err" || fail "the import failed: $(cat "$work/err")"
cmp -s "$log" "$work/log.expected" || {
  diff <(cat -A "$work/log.expected") <(cat -A "$log") >&2
  fail "the log after the import is not as expected"
}
expected_line="Added 4 past boots (2024-03-01 to 2024-04-02) from the journal files in $work/journal to $log."
[ "$(cat "$work/out")" = "$expected_line" ] || fail "the import said: $(cat "$work/out")"

# A second import adds nothing.
import >"$work/out" 2>"$work/err" || fail "the second import failed: $(cat "$work/err")"
cmp -s "$log" "$work/log.expected" || fail "the second import changed the log"
grep -q '^No past boots to add: the log already holds every boot' "$work/out" ||
  fail "the second import said: $(cat "$work/out")"

# While a copy runs (which keeps no log here, so only the import could
# change it) the import stops and changes nothing.
cp "$work/log.before" "$log"
write_settings 1500 3000 False True False 0 0 7 30
start_x
start_program
wait_main_window
if grep -q libsystemd "/proc/$app_pid/maps"; then
  fail "the display's run loaded libsystemd"
fi
status=0
import >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the import beside a running copy ended with status $status"
grep -q '^Kestrova is running' "$work/err" || fail "the import said: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line: $(cat "$work/err")"
cmp -s "$log" "$work/log.before" || fail "the import changed the log while a copy ran"
kill -TERM "$app_pid"
wait_exit 10 || fail "the running copy ended with status $?"
echo "PASS $test_name"
