#!/usr/bin/env bash
# The desktop program's own figures, measured under a private Xvfb on this
# machine with a session log of 32,767 records:
#   - start to first paint: from starting the process to text in its window
#   - proportional memory (PSS) 10 s after the start
#   - CPU time over 5 idle minutes (utime + stime), beside that of
#     `xclock -digital -update 1` over the same minutes
#   - 5 minutes of seconds on the display: none skipped or repeated, and how
#     long after the uptime's second each change came
# Not part of the tests: it takes about six minutes. Needs the kestrova and
# display_watch targets of a build with -DKESTROVA_BENCH=ON.
#   bench/gui_bench.sh [build folder, default build]
set -euo pipefail
build=$(readlink -f "${1:-build}")
program_source=$build/src/kestrova
watch=$build/bench/display_watch
[ -x "$program_source" ] && [ -x "$watch" ] || {
  echo "build kestrova and display_watch first (cmake -DKESTROVA_BENCH=ON)" >&2
  exit 2
}
idle_seconds=${KESTROVA_BENCH_IDLE_SECONDS:-300}
starts=10

source "$(dirname "$0")/../tests/support/x_server.sh"
source "$(dirname "$0")/full_log_program.sh"
source "$(dirname "$0")/process_cost.sh"
start_bench_work kestrova-bench "$program_source"
settings() { write_settings "$work/program" "$1"; }  # keep log

# A desktop's X server has clients all day long; alone with ours, Xvfb would
# set itself up anew each time a start ends, a cost that no start on a
# desktop pays (about 2 ms of the next start's connection).
x_server_options=(-noreset)
start_x_server "$work"

echo "Kestrova under Xvfb on $(nproc) cores, log of $(wc -l <"$work/program/Kestrova.log") records"

# Start to first paint, several starts (Keep Log File off, so the log stays as made).
settings 0
times=()
for _ in $(seq "$starts"); do
  times+=("$("$watch" first-paint "$program")")
  sleep 0.3
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(((starts + 1) / 2))p" <<<"$sorted")
worst=$(tail -n1 <<<"$sorted")
echo "start to first paint: median $median ms, worst $worst ms ($starts starts)"

# One long run as a user leaves it, Keep Log File on (its record every minute).
settings 1
KESTROVA_PAINT_LOG=$work/paint.log "$program" &
app_pid=$!
sleep 10
pss=$(awk '/^Pss:/ {print $2}' "/proc/$app_pid/smaps_rollup")
rss=$(awk '/^Rss:/ {print $2}' "/proc/$app_pid/smaps_rollup")
echo "memory 10 s after the start: PSS $(awk -v k="$pss" 'BEGIN {printf "%.1f", k / 1024}') MB (RSS $(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MB)"

# A digital clock that also changes every second, beside it, for comparison.
xclock -digital -update 1 &
xclock_pid=$!
sleep 1
before=$(cpu_ticks "$app_pid")
xclock_before=$(cpu_ticks "$xclock_pid")
"$watch" ticks "$idle_seconds" "$work/paint.log" >"$work/ticks"
after=$(cpu_ticks "$app_pid")
xclock_after=$(cpu_ticks "$xclock_pid")
kill "$xclock_pid"
seconds() { awk -v t="$1" -v hz="$hz" 'BEGIN {printf "%.2f", t / hz}'; }
echo "CPU time over $idle_seconds idle seconds: $(seconds $((after - before))) s;" \
  "xclock -digital -update 1 beside it: $(seconds $((xclock_after - xclock_before))) s"
get() { awk -v key="$1" '$1 == key {print $2}' "$work/ticks"; }
echo "seconds on the display over $idle_seconds s: $(get changes) changes," \
  "$(get wrong_steps) skipped or repeated, delay after the uptime's second:" \
  "worst $(get worst_delay_ms) ms, mean $(get mean_delay_ms) ms," \
  "$(get late_over_50ms) later than 50 ms, $(get early) early"
grep '^step' "$work/ticks" || true
