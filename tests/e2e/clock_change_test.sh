# A daylight-saving change while the program runs moves neither the boot's
# start nor its line: the program runs with its wall clock set just before
# central Europe's spring change (2024-03-31 01:00 UTC, +1 h becomes +2 h),
# writes its minute's record after it and then its exit record. The log
# holds one line whose start is the boot in the local time of that moment.
# The present time less the uptime would put it an hour later.
source "$(dirname "$0")/lib.sh"

export TZ=Europe/Berlin
write_settings 1500 3000 False True False 1 0 7 30

start_x
fake_start=1711846785  # 2024-03-31 00:59:45 UTC, 01:59:45 in Berlin
# The library the faketime command preloads, set directly so that the
# process is the program's own (its windows are found by its pid). Only the
# wall clock is moved: the uptime stays the system's.
libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$')
LD_PRELOAD="$libfaketime" FAKETIME="@$(date -d "@$fake_start" '+%Y-%m-%d %H:%M:%S')" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 "$program" 2>>"$work/program.err" &
app_pid=$!
uptime_at_start=$(uptime_seconds | cut -d. -f1)
wait_main_window

# The minute's record comes a minute after the start: after the change.
sleep 66
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"

[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines for one boot: $(cat "$log")"
record=$(tail -n1 "$log")
start=${record%%,*}
boot=$((fake_start - uptime_at_start))
ok=0
for d in -2 -1 0 1 2; do
  [ "$start" = "$(log_time $((boot + d)))" ] && ok=1
done
[ "$ok" -eq 1 ] || fail "the record's start $start is not the boot's local time $(log_time "$boot")"
seen=${record#*,}
seen=${seen%%,*}
[[ "$seen" > "#2024-03-31 03:00:" ]] || fail "the record was last seen at $seen, before the change"
echo "PASS $test_name"
