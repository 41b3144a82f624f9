# Every way the program can be told to end from outside runs the exit
# routine: the nine-line settings file, and with Keep Log File on, this
# boot's record in the log.
source "$(dirname "$0")/lib.sh"

for way in SIGTERM SIGHUP SIGINT window-close x-server-gone; do
  rm -f "$ini" "$log"
  # Keep Log File on, and a remembered position.
  write_settings 1500 3000 False True False 1 0 7 30
  start_x
  start_program
  wait_main_window
  sleep 1
  case $way in
    SIG*) kill -s "${way#SIG}" "$app_pid" ;;
    # The window manager's close, as the session or a task list asks it:
    # WM_DELETE_WINDOW to the display.
    window-close) wmctrl -i -c "$main" ;;
    x-server-gone) kill -KILL "$x_server_pid" ;;
  esac
  status=0
  wait_exit 10 || status=$?
  [ "$status" -eq 0 ] || fail "$way: the program ended with status $status"
  check_settings_file
  check_session_record 5
  [ "$(wc -l <"$log")" -eq 1 ] || fail "$way: the log has $(wc -l <"$log") lines"
  mapfile -t lines <"$ini"
  [ "${lines[0]}${lines[1]}" = $' 1500 \r 3000 \r' ] || fail "$way: position saved as ${lines[*]:0:2}"
  [ "${lines[5]}" = $' 1 \r' ] || fail "$way: keep log saved as $(printf %q "${lines[5]}")"
  stop_x
  echo "ok: $way"
done
echo "PASS $test_name"
