# The boot sleeps while the program runs: a preloaded library moves the
# boot clock 90 minutes ahead of the clock that stands still in a sleep.
# The display's uptime goes on counting the time asleep; --boots --json
# then shows the boot's awake and asleep time and its one sleep, and how it
# ended: running after a plain kill, clean after a kill while the service
# manager restarts the system (the restart kept as the reason). A second
# process of the boot takes over the first one's count instead of counting
# the sleep again.
source "$(dirname "$0")/lib.sh"

shim=${KESTROVA_BOOT_CLOCK_SHIM:-}
[ -n "$shim" ] && [ -f "$shim" ] || fail "KESTROVA_BOOT_CLOCK_SHIM names no library"
slept=5400

write_settings 1500 3000 False True False 1 0 7 30
start_x

# The service manager's answer, whatever this machine runs.
mkdir -p "$work/bin"
# Its state, and the jobs it has queued.
manager_says() {
  printf '#!/bin/sh\ncase "$1" in\n  is-system-running) echo %s ;;\n  list-jobs) echo "%s" ;;\nesac\n' \
    "$1" "${2:-}" >"$work/bin/systemctl"
  chmod +x "$work/bin/systemctl"
}

# The machine's own time asleep so far, in whole seconds.
asleep_before=$(python3 -c 'import time; print(int(time.clock_gettime(time.CLOCK_BOOTTIME) - time.clock_gettime(time.CLOCK_MONOTONIC)))')

# Runs the program; the machine sleeps `slept` seconds once the display has
# ticked (at once when it slept before); until the display shows that. Then
# ends it with SIGTERM.
sleep_now="$work/sleep-now"
run_and_sleep() {
  : >"$paint_log"
  PATH="$work/bin:$PATH" LD_PRELOAD="$shim" KESTROVA_SHIM_SLEEP_WHEN="$sleep_now" \
    KESTROVA_SHIM_SLEEP_SECONDS="$slept" XDG_RUNTIME_DIR="$work/runtime" \
    KESTROVA_PAINT_LOG="$paint_log" "$program" 2>>"$work/program.err" &
  app_pid=$!
  wait_main_window
  # The caption and two seconds shown: the display has ticked, reading the
  # clocks awake.
  ticked() { [ "$(wc -l <"$paint_log")" -ge 3 ]; }
  wait_until 10 ticked || fail "the display does not tick"
  touch "$sleep_now"
  # The uptime shown counts the sleep: the system's uptime and the time
  # slept, to the second the display shows.
  shows_the_sleep() {
    local shown up
    shown=$(tail -n1 "$paint_log" | cut -d' ' -f2)
    [ -n "$shown" ] || return 1
    up=$(uptime_seconds | cut -d. -f1)
    local difference=$(($(text_seconds "$shown") - up - slept))
    [ "$difference" -ge -2 ] && [ "$difference" -le 2 ]
  }
  wait_until 10 shows_the_sleep ||
    fail "the display shows $(tail -n1 "$paint_log"), not the uptime with the sleep"
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"
}

# Checks the one boot --boots reports: `ended`, and the sleeps counted.
check_boots() {
  local ended=$1 sleeps=$2 json
  json=$("$program" --boots --json) || fail "--boots ended with status $?"
  [ "$(jq '.boots | length' <<<"$json")" -eq 1 ] || fail "--boots shows not one boot: $json"
  local boot
  boot=$(jq -c '.boots[0]' <<<"$json")
  local up awake asleep
  up=$(jq .up_seconds <<<"$boot")
  awake=$(jq .awake_seconds <<<"$boot")
  asleep=$(jq .asleep_seconds <<<"$boot")
  local awake_now
  awake_now=$(python3 -c 'import time; print(int(time.clock_gettime(time.CLOCK_MONOTONIC)))')
  [ "$asleep" -ge $((asleep_before + slept)) ] && [ "$asleep" -le $((asleep_before + slept + 2)) ] ||
    fail "asleep for $asleep seconds, not $slept and the machine's $asleep_before: $boot"
  [ "$awake" -le "$awake_now" ] && [ "$awake" -ge $((awake_now - 15)) ] ||
    fail "awake for $awake seconds; the machine has been for $awake_now: $boot"
  local rest=$((up - awake - asleep))
  [ "$rest" -ge -2 ] && [ "$rest" -le 2 ] || fail "up is not awake and asleep: $boot"
  [ "$(jq .sleeps <<<"$boot")" -eq "$sleeps" ] || fail "not $sleeps sleeps: $boot"
  [ "$(jq -r .ended <<<"$boot")" = "$ended" ] || fail "not $ended: $boot"
  [ "$(jq -r .kernel <<<"$boot")" = "$(uname -r)" ] || fail "another kernel: $boot"
  [ "$(jq .boot_type <<<"$boot")" = null ] || fail "a boot type on Linux: $boot"
}

# The machine had slept before: that counts one sleep of its own.
before=0
[ "$asleep_before" -ge 1 ] && before=1

# A kill while the system runs on ends nothing.
manager_says running
run_and_sleep
check_boots running $((before + 1))
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines: $(cat "$log")"
record=$(cat "$log")

# A second process in the same boot, which has slept all along by then,
# ended while the system shuts down.
manager_says stopping "1385 reboot.target start running"
run_and_sleep
check_boots clean $((before + 1))
# The reason the system gave is kept beside the log.
grep -q ',reboot,' "$folder/Kestrova.bootinfo" ||
  fail "the restart is not named: $(cat "$folder/Kestrova.bootinfo")"
# The log keeps its three fields, one line for the boot.
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines: $(cat "$log")"
[[ "$(cat "$log")" =~ ^#[^#]+#,#[^#]+#,\"[0-9:]+\"$'\r'$ ]] || fail "the log's record: $(cat "$log")"
[ "${record%%,*}" = "$(cut -d, -f1 "$log")" ] || fail "the boot's start moved: $(cat "$log")"
[ "$(wc -l <"$folder/Kestrova.bootinfo")" -eq 1 ] ||
  fail "the companion has not one line: $(cat "$folder/Kestrova.bootinfo")"
echo "PASS $test_name"
