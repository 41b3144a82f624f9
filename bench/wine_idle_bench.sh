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

source "$(dirname "$0")/../tests/support/x_server.sh"
source "$(dirname "$0")/process_cost.sh"

work=$(mktemp -d /tmp/kestrova-wine-idle.XXXXXX)
stop() {
  "$wineserver" -k >/dev/null 2>&1 || true
  stop_x_server
  rm -rf "$work"
}
trap stop EXIT

mkdir -p "$work/program"
cp "$program_source" "$work/program/Kestrova.exe"
cp "$reference" "$work/program/label_clock_win32.exe"

start_x_server "$work"
start_window_manager "$work"

if [ ! -e "$WINEPREFIX/.ready" ]; then
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" -w
  touch "$WINEPREFIX/.ready"
fi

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
  measure_cost "$name" 24 "$seconds" "$pid" "$server" "$x_server_pid"
  "$wineserver" -k >/dev/null 2>&1 || true
  { wait "$launcher"; } 2>/dev/null || true
  sleep 1
}

measure "Kestrova.exe, shown" Kestrova.exe
measure "label_clock_win32.exe" label_clock_win32.exe
