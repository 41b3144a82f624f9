# Dragging the display with the left button moves it with the pointer, and
# a plain click moves nothing: the system's move starts only once the
# pointer leaves the drag rectangle with the button down.
source "$(dirname "$0")/lib.sh"

position() {
  xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

start_program
wait_main_window
read -r x y < <(position)

xdotool mousemove $((x + 20)) $((y + 8))
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((x + 20 + step * 30)) $((y + 8 + step * 20))
  sleep 0.05
done
xdotool mouseup 1
wait_until 5 bash -c "[ \"\$(xwininfo -id $main | awk '/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF} END {print x, y}')\" = '$((x + 150)) $((y + 100))' ]" ||
  fail "dragged by (150, 100) from ($x, $y), the display is at $(position)"

# A click, then the pointer goes away: the display stays.
click_in "$main" 20 8
xdotool mousemove 5 5
sleep 0.5
[ "$(position)" = "$((x + 150)) $((y + 100))" ] || fail "after a click the display followed the pointer to $(position)"
echo "PASS $test_name"
