#!/usr/bin/env bash
# What an idle desktop pays for the display, measured under a private Xvfb
# with openbox, in one run:
#   1. the display, shown, alone on the screen (a log of 32,767 records,
#      Keep Log File on, as a user leaves it),
#   2. the same program started invisible ("/i"),
#   3. `xclock -digital -update 1` alone, for comparison,
# each for three minutes after a few seconds to settle. For each, the
# wake-ups (voluntary context switches, every thread) and the CPU time
# (user + system) of the client, the X server and the window manager, and
# their sums. Not part of the tests: it takes about ten minutes. Run it
# under the machine's X lock.
#   bench/idle_bench.sh [build folder, default build]
set -euo pipefail
build=$(readlink -f "${1:-build}")
program_source=$build/src/kestrova
[ -x "$program_source" ] || {
  echo "build the kestrova target first" >&2
  exit 2
}
command -v xclock >/dev/null || {
  echo "xclock is needed (Debian package x11-apps)" >&2
  exit 2
}
seconds=${KESTROVA_BENCH_IDLE_SECONDS:-180}
settle=5

work=$(mktemp -d /tmp/kestrova-idle-bench.XXXXXX)
xvfb_pid=""
wm_pid=""
client_pid=""
cleanup() {
  for pid in $client_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $client_pid $wm_pid $xvfb_pid; do { wait "$pid"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
program=$work/program/kestrova
cp "$program_source" "$program"

# 32,767 sessions of 5 hours, one every 6 hours, the last one ending before
# this boot.
boot=$(($(date +%s) - $(cut -d. -f1 /proc/uptime)))
for ((i = 32767; i >= 1; i--)); do
  start=$((boot - i * 21600))
  printf -v first '%(%Y-%m-%d %H:%M:%S)T' "$start"
  printf -v last '%(%Y-%m-%d %H:%M:%S)T' $((start + 18000))
  printf '#%s#,#%s#,"00:05:00:00"\r\n' "${first% 00:00:00}" "${last% 00:00:00}"
done >"$work/program/Kestrova.log"
# Keep Log File on, not on top, medium size.
printf ' 1500 \r\n 3000 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n 0 \r\n 7 \r\n 30 \r\n' \
  >"$work/program/Kestrova.ini"

wait_for() {
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  echo "gave up waiting for: $*" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
wait_for test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
XDG_CONFIG_HOME="$work/config" openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
wm_pid=$!
wait_for test -e "$work/wm-ready"

# Voluntary context switches of every thread of a process; its CPU time
# (user + system) in clock ticks; and, finer, the time its threads ran, in
# nanoseconds.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
hz=$(getconf CLK_TCK)
ms() { echo $(($1 * 1000 / hz)); }

printf 'Idle cost over %d s under Xvfb and openbox, on %d cores\n' "$seconds" "$(nproc)"
printf 'each part: wake-ups (voluntary context switches), CPU ms (user + system),\n'
printf '           and in brackets the ms its threads ran (finer than the CPU ticks)\n'
printf '%-28s %24s %24s %24s %24s\n' "" "client" "X server" "window manager" "sum"

# Measures the client already started as $client_pid, then ends it.
measure() {
  local name=$1
  sleep "$settle"
  kill -0 "$client_pid" || {
    echo "$name ended early" >&2
    exit 1
  }
  local pids=("$client_pid" "$xvfb_pid" "$wm_pid") before_w=() before_c=() before_r=()
  for pid in "${pids[@]}"; do
    before_w+=("$(wakeups "$pid")")
    before_c+=("$(cpu_ticks "$pid")")
    before_r+=("$(run_ns "$pid")")
  done
  sleep "$seconds"
  local line="" sum_w=0 sum_c=0 sum_r=0 w c r
  part() { printf ' %8d %6d (%6.1f)' "$1" "$(ms "$2")" "$(awk -v n="$3" 'BEGIN {print n / 1e6}')"; }
  for i in 0 1 2; do
    w=$(($(wakeups "${pids[$i]}") - before_w[i]))
    c=$(($(cpu_ticks "${pids[$i]}") - before_c[i]))
    r=$(($(run_ns "${pids[$i]}") - before_r[i]))
    sum_w=$((sum_w + w))
    sum_c=$((sum_c + c))
    sum_r=$((sum_r + r))
    line+=$(part "$w" "$c" "$r")
  done
  printf '%-28s%s%s\n' "$name" "$line" "$(part "$sum_w" "$sum_c" "$sum_r")"
  kill "$client_pid"
  { wait "$client_pid"; } 2>/dev/null || true
  client_pid=""
  sleep 1
}

XDG_RUNTIME_DIR="$work/runtime" "$program" &
client_pid=$!
measure "Kestrova, shown"

XDG_RUNTIME_DIR="$work/runtime" "$program" /i &
client_pid=$!
measure "Kestrova, invisible (/i)"

xclock -digital -update 1 2>/dev/null &
client_pid=$!
measure "xclock -digital -update 1"
