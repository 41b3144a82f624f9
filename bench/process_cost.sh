# What processes cost an idle machine, read from /proc. Sourced by the idle
# benchmarks:
#   measure_cost NAME WIDTH SECONDS PID...
# waits SECONDS and prints NAME (padded to WIDTH), then for each PID and for
# their sum the wake-ups (voluntary context switches of every thread), the
# CPU ms (user + system) and, in brackets, the ms its threads ran (finer
# than the CPU ticks).

wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
hz=$(getconf CLK_TCK)
ms() { echo $(($1 * 1000 / hz)); }
cost_part() { printf ' %8d %6d (%6.1f)' "$1" "$(ms "$2")" "$(awk -v n="$3" 'BEGIN {print n / 1e6}')"; }

measure_cost() {
  local name=$1 width=$2 seconds=$3
  shift 3
  local pids=("$@") before_w=() before_c=() before_r=() pid
  for pid in "${pids[@]}"; do
    before_w+=("$(wakeups "$pid")")
    before_c+=("$(cpu_ticks "$pid")")
    before_r+=("$(run_ns "$pid")")
  done
  sleep "$seconds"
  local line="" sum_w=0 sum_c=0 sum_r=0 w c r i
  for i in "${!pids[@]}"; do
    w=$(($(wakeups "${pids[$i]}") - before_w[i]))
    c=$(($(cpu_ticks "${pids[$i]}") - before_c[i]))
    r=$(($(run_ns "${pids[$i]}") - before_r[i]))
    sum_w=$((sum_w + w))
    sum_c=$((sum_c + c))
    sum_r=$((sum_r + r))
    line+=$(cost_part "$w" "$c" "$r")
  done
  printf "%-${width}s%s%s\n" "$name" "$line" "$(cost_part "$sum_w" "$sum_c" "$sum_r")"
}
