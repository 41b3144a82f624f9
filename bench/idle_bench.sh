#!/usr/bin/env bash
# What an idle desktop pays for the display, measured under a private Xvfb
# with openbox, in one run:
#   1. the display, shown, alone on the screen (a log of 32,767 records,
#      Keep Log File on, as a user leaves it),
#   2. the same program started invisible ("/i"),
#   3. the display shown with Keep Log File off: what the display alone
#      costs, without the minute's synced record,
#   4. `xclock -digital -update 1` alone, for comparison,
#   5. run as root: the program shown and invisible again, its folder on a
#      fresh ext4 with a journal (a loop-mounted image), the file system most
#      desktops have; a journal-less one makes each minute's synced record
#      wait once more, for the log's inode,
# each for three minutes once it has settled: past the program's first two
# minute records (a start's one-offs: for a new boot the first writes the
# whole log anew, and the next reads the new file's last page back once).
# Each client has an X server and a window manager of its own, started for
# it, and each is measured at the same age of its server: a young server
# costs more for the same drawing (measured: its first minute a third more
# than its second), which would make the order of the runs, or their
# settling times, decide the comparison. For each, the
# wake-ups (voluntary context switches, every thread) and the CPU time
# (user + system) of the client, the X server and the window manager, and
# their sums. Not part of the tests: it takes about half an hour. Run
# it under the machine's X lock.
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
settle=125

source "$(dirname "$0")/../tests/support/x_server.sh"
source "$(dirname "$0")/process_cost.sh"
source "$(dirname "$0")/full_log_program.sh"

start_bench_work kestrova-idle-bench "$program_source"
write_settings "$work/program" 1  # Keep Log File on, as a user leaves it
journaled=""
# The program ends before its folder's file system is taken away.
stop_idle_bench() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    { wait "$app_pid"; } 2>/dev/null || true
    app_pid=""
  fi
  [ -z "$journaled" ] || umount "$journaled" 2>/dev/null || true
  stop_bench_work
}
trap stop_idle_bench EXIT

# Whether the folder's file system keeps a journal (listed in /proc/fs/jbd2).
file_system_of() {
  local source
  source=$(findmnt -no SOURCE -T "$1")
  printf '%s on %s, %s' "$(findmnt -no FSTYPE -T "$1")" "$source" \
    "$(ls /proc/fs/jbd2 2>/dev/null | grep -q "^$(basename "$source")-" && echo journaled || echo "no journal")"
}

printf 'Idle cost over %d s under Xvfb and openbox, on %d cores\n' "$seconds" "$(nproc)"
printf 'the log on %s\n' "$(file_system_of "$work/program")"
printf 'each part: wake-ups (voluntary context switches), CPU ms (user + system),\n'
printf '           and in brackets the ms its threads ran (finer than the CPU ticks)\n'
printf '%-28s %24s %24s %24s %24s\n' "" "client" "X server" "window manager" "sum"

# Starts a fresh X server and window manager, then the client COMMAND...
# as $app_pid; measures it once settled, then ends all three.
measure() {
  local name=$1
  shift
  start_x_server "$work"
  start_window_manager "$work"
  "$@" &
  app_pid=$!
  sleep "$settle"
  kill -0 "$app_pid" || {
    echo "$name ended early" >&2
    exit 1
  }
  measure_cost "$name" 28 "$seconds" "$app_pid" "$x_server_pid" "$window_manager_pid"
  kill "$app_pid"
  { wait "$app_pid"; } 2>/dev/null || true
  app_pid=""
  stop_x_server
  sleep 1
}

export XDG_RUNTIME_DIR=$work/runtime
measure "Kestrova, shown" "$program"
measure "Kestrova, invisible (/i)" "$program" /i
write_settings "$work/program" 0
measure "Kestrova, shown, no log" "$program"
write_settings "$work/program" 1
measure "xclock -digital -update 1" sh -c 'exec xclock -digital -update 1 2>/dev/null'

# The same runs on a journaled ext4, where the machine lets us make one.
if [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null; then
  truncate -s 64M "$work/ext4.img"
  mkdir -p "$work/journaled"
  if mkfs.ext4 -q -F "$work/ext4.img" && mount -o loop "$work/ext4.img" "$work/journaled"; then
    journaled=$work/journaled
    cp -p "$work/program/kestrova" "$work/program/Kestrova.log" "$work/program/Kestrova.ini" \
      "$journaled/"
    sync
    measure "Kestrova, shown, journaled ext4" "$journaled/kestrova"
    measure "Kestrova, /i, journaled ext4" "$journaled/kestrova" /i
    printf 'that log on %s\n' "$(file_system_of "$journaled")"
  fi
fi
