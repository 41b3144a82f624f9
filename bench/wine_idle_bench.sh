#!/usr/bin/env bash
# The Windows program's idle cost under Wine, beside the floor: a minimal
# Win32 program that shows the uptime in a label once a second
# (bench/label_clock_win32.cpp). Each runs alone, shown, on a private Xvfb
# with openbox, for a while after a few seconds to settle; for each, the
# wake-ups (voluntary context switches, every thread) and the CPU time of
# the program's process, the wineserver and the X server, and their sums.
# Run it under the machine's X lock. Needs a Windows build with
# -DKESTROVA_BENCH=ON (Kestrova.exe and label_clock_win32.exe); uses, or
# makes, the Wine prefix that scripts/wine-tests keeps in the build folder.
#   bench/wine_idle_bench.sh [build folder, default build-win-x86_64]
set -euo pipefail
build=$(readlink -f "${1:-build-win-x86_64}")
program_source=$build/src/Kestrova.exe
reference=$build/bench/label_clock_win32.exe
[ -f "$program_source" ] && [ -f "$reference" ] || {
  echo "build Kestrova.exe and label_clock_win32.exe first (-DKESTROVA_BENCH=ON)" >&2
  exit 2
}
seconds=${KESTROVA_BENCH_IDLE_SECONDS:-120}
settle=10

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX="$build/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export LC_ALL=C.UTF-8

work=$(mktemp -d /tmp/kestrova-wine-idle.XXXXXX)
xvfb_pid=""
wm_pid=""
stop() {
  "$wineserver" -k >/dev/null 2>&1 || true
  for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $wm_pid $xvfb_pid; do { wait "$pid"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

mkdir -p "$work/program" "$work/config"
cp "$program_source" "$work/program/Kestrova.exe"
cp "$reference" "$work/program/label_clock_win32.exe"

wait_for() {
  for _ in $(seq 200); do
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

if [ ! -e "$WINEPREFIX/.ready" ]; then
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" -w
  touch "$WINEPREFIX/.ready"
fi

wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
hz=$(getconf CLK_TCK)
ms() { echo $(($1 * 1000 / hz)); }
part() { printf ' %8d %6d (%6.1f)' "$1" "$(ms "$2")" "$(awk -v n="$3" 'BEGIN {print n / 1e6}')"; }

printf 'Idle cost under Wine over %d s (Xvfb and openbox), on %d cores\n' "$seconds" "$(nproc)"
printf 'each part: wake-ups (voluntary context switches), CPU ms (user + system),\n'
printf '           and in brackets the ms its threads ran\n'
printf '%-24s %24s %24s %24s %24s\n' "" "program" "wineserver" "X server" "sum"

# Starts the .exe, measures it with the wineserver and the X server, ends it.
measure() {
  local name=$1 exe=$2
  (cd "$work/program" && exec "$wine" "$exe") >/dev/null 2>&1 &
  local launcher=$!
  local pid=""
  for _ in $(seq 300); do
    pid=$(pgrep -n -f "^[^ ]*$exe" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || {
    echo "$exe did not start" >&2
    exit 1
  }
  sleep "$settle"
  # This prefix's server (other prefixes may have their own).
  local server="" candidate
  for candidate in $(pgrep wineserver); do
    if tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      server=$candidate
    fi
  done
  [ -n "$server" ] || {
    echo "no wineserver for $WINEPREFIX" >&2
    exit 1
  }
  local pids=("$pid" "$server" "$xvfb_pid") before_w=() before_c=() before_r=()
  for p in "${pids[@]}"; do
    before_w+=("$(wakeups "$p")")
    before_c+=("$(cpu_ticks "$p")")
    before_r+=("$(run_ns "$p")")
  done
  sleep "$seconds"
  local line="" sum_w=0 sum_c=0 sum_r=0 w c r
  for i in 0 1 2; do
    w=$(($(wakeups "${pids[$i]}") - before_w[i]))
    c=$(($(cpu_ticks "${pids[$i]}") - before_c[i]))
    r=$(($(run_ns "${pids[$i]}") - before_r[i]))
    sum_w=$((sum_w + w))
    sum_c=$((sum_c + c))
    sum_r=$((sum_r + r))
    line+=$(part "$w" "$c" "$r")
  done
  printf '%-24s%s%s\n' "$name" "$line" "$(part "$sum_w" "$sum_c" "$sum_r")"
  "$wineserver" -k >/dev/null 2>&1 || true
  { wait "$launcher"; } 2>/dev/null || true
  sleep 1
}

measure "Kestrova.exe, shown" Kestrova.exe
measure "label_clock_win32.exe" label_clock_win32.exe
