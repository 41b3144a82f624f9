# Always on top chosen in an earlier run is in force after a start: the
# display stays above a window opened over it afterwards, and above one the
# user brings to the front.
source "$(dirname "$0")/lib.sh"

write_settings 1500 3000 False True False 0 1 7 30
start_program
wait_main_window
wait_until 5 bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "the display is not kept above: $(xprop -id "$main" _NET_WM_STATE)"

# Bottom to top, as the window manager stacks its windows.
display_above() {
  local stacking other=$1
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local position=0 main_at=-1 other_at=-1 id
  for id in $stacking; do
    [ $((id)) -eq $((main)) ] && main_at=$position
    [ $((id)) -eq $((other)) ] && other_at=$position
    position=$((position + 1))
  done
  [ "$main_at" -gt "$other_at" ] && [ "$other_at" -ge 0 ]
}

# A window over the display's place (200, 100), opened after it.
timeout 60 xlogo -geometry 300x200+150+50 &
cover_pid=$!
wait_until 10 bash -c "xdotool search --onlyvisible --class xlogo" ||
  fail "the covering window did not appear"
cover=$(xdotool search --onlyvisible --class xlogo | head -n1)
sleep 0.5
display_above "$cover" || fail "a window opened later covers the display"
screenshot on-top-at-start "$main"

# Brought to the front by the user.
wmctrl -i -a "$cover"
sleep 0.5
display_above "$cover" || fail "a window brought to the front covers the display"

kill "$cover_pid" 2>/dev/null || true
echo "PASS $test_name"
