# A copy of the program beside a full log, as the desktop benchmarks run it.
# Sourced:
#   copy_program_with_full_log SOURCE FOLDER  copies SOURCE to FOLDER/kestrova
#       beside a log of 32,767 sessions of 5 hours, one every 6 hours, the
#       last one ending before this boot.
#   write_settings FOLDER KEEP_LOG            the settings file: Keep Log File
#       KEEP_LOG (0 or 1), not on top, medium size, periods 7 and 30.
#   start_bench_work NAME SOURCE              a private folder $work (with a
#       runtime folder) holding $program, SOURCE's copy beside a full log;
#       at exit the process $app_pid is ended, the X server stopped and the
#       folder removed.

copy_program_with_full_log() {
  local source=$1 folder=$2 boot start i
  mkdir -p "$folder"
  cp "$source" "$folder/kestrova"
  boot=$(($(date +%s) - $(cut -d. -f1 /proc/uptime)))
  for ((i = 32767; i >= 1; i--)); do
    start=$((boot - i * 21600))
    printf -v first '%(%Y-%m-%d %H:%M:%S)T' "$start"
    printf -v last '%(%Y-%m-%d %H:%M:%S)T' $((start + 18000))
    printf '#%s#,#%s#,"00:05:00:00"\r\n' "${first% 00:00:00}" "${last% 00:00:00}"
  done >"$folder/Kestrova.log"
}

write_settings() {
  printf ' 1500 \r\n 3000 \r\nFalse\r\nTrue\r\nFalse\r\n %s \r\n 0 \r\n 7 \r\n 30 \r\n' "$2" \
    >"$1/Kestrova.ini"
}

start_bench_work() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  app_pid=""
  trap stop_bench_work EXIT
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  program=$work/program/kestrova
  copy_program_with_full_log "$2" "$work/program"
}

stop_bench_work() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    { wait "$app_pid"; } 2>/dev/null || true
  fi
  stop_x_server
  rm -rf "$work"
}
