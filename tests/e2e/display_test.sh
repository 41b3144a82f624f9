# The main display: a small window without a title bar or taskbar entry whose
# text is the uptime, changing with every second.
source "$(dirname "$0")/lib.sh"

start_x
start_program
wait_main_window

# No frame and no title bar; not in the taskbar.
extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
[[ "$extents" == *"= 0, 0, 0, 0" ]] || fail "the display has a frame: $extents"
net_wm_state "$main" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the display is in the taskbar"
# The design size, 1185 x 255 twips, until a size is chosen.
size=$(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "79x17" ] || fail "the display is $size pixels"

# Every reading over a few seconds: the text is the uptime rounded to whole
# seconds (it turns at the half second), within a second of the clock read
# just after it. (How exactly it turns is measured by bench/gui_bench.sh.)
previous=""
changes=0
for _ in $(seq 40); do
  text=$(shown_text)
  up=$(uptime_seconds)
  [[ "$text" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || { sleep 0.1; continue; }
  shown=$(text_seconds "$text")
  awk -v up="$up" -v shown="$shown" 'BEGIN {d = shown - up; exit !(d >= -1.0 && d <= 0.6)}' ||
    fail "the display shows $text ($shown s) at uptime $up"
  if [ -n "$previous" ] && [ "$text" != "$previous" ]; then
    changes=$((changes + 1))
    [ $((shown - $(text_seconds "$previous"))) -eq 1 ] || fail "the display went from $previous to $text"
  fi
  previous=$text
  sleep 0.1
done
[ "$changes" -ge 3 ] || fail "the display changed only $changes times in 4 seconds"
# The text changed, the title did not: the window manager is not woken.
for name in WM_NAME _NET_WM_NAME; do
  title=$(xprop -id "$main" "$name" | sed -n 's/^[A-Z_]*([A-Z_0-9]*) = "\(.*\)"$/\1/p')
  [ "$title" = Kestrova ] || fail "the display's $name is \"$title\", not the program's title"
done

screenshot main "$main"

kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
[ ! -e "$log" ] || fail "a log was written with Keep Log File off"
echo "PASS $test_name"
