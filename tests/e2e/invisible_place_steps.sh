# Invisible on and off again, from a first start with no settings file (the
# system placed the display): the display comes back where the user left
# it, and Exit saves that place. Sourced by the tests that run it under one
# window manager each, after lib.sh.

# Answers the Confirm box with a click on Yes, the left of its two buttons
# at its bottom right (85 pixels wide at the least, 8 apart, 12 from the
# edges): the pointer, unlike the keyboard, goes where we say under every
# manager.
confirm_yes() {
  local confirm width height frame
  confirm=$(wait_window_named "Confirm")
  sleep 0.3
  frame=$(frame_of "$confirm")
  read -r width height < <(window_size "$confirm" | tr x ' ')
  click_in "$confirm" $((width - 12 - 85 - 8 - 42)) $((height - 12 - 12))
  wait_window_gone "Confirm"
  wait_frame_gone "$frame"  # it stood over the Options window's middle
}

# `move` is how the display gets to its new place: "drag" with the left
# button (the manager moves it), or "outside" by another client.
invisible_round_trip() {
  local move=$1
  rm -f "$ini"
  start_program
  wait_main_window
  sleep 0.5
  local x y
  read -r x y < <(window_position "$main")
  local to_x=$((x + 150)) to_y=$((y + 100))
  if [ "$move" = drag ]; then
    drag_display_from "$x" "$y"
  else
    xdotool windowmove "$main" "$to_x" "$to_y"
  fi
  wait_until 5 bash -c "[ \"\$(xwininfo -id $main | awk '/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF} END {print x, y}')\" = '$to_x $to_y' ]" ||
    fail "($move) the display did not move from ($x, $y) to ($to_x, $to_y): $(window_position "$main")"
  sleep 0.3

  click_in "$main" 20 8 3
  options=$(wait_window_named "Kestrova Options")
  sleep 0.5
  click_in "$options" 270 118  # Invisible
  confirm_yes
  wait_until 5 bash -c "! xdotool search --all --pid $app_pid --onlyvisible --name '$main_pattern'" ||
    fail "($move) Invisible left the display on the screen"
  click_in "$options" 270 118  # Invisible off
  wait_main_window
  sleep 0.5
  [ "$(window_position "$main")" = "$to_x $to_y" ] ||
    fail "($move) shown again at ($(window_position "$main")), left at ($to_x, $to_y)"

  click_in "$options" 256 236  # Exit
  wait_exit 10 || fail "the program ended with status $?"
  check_settings_file
  local -a lines
  mapfile -t lines <"$ini"
  [ "${lines[0]}" = " $((to_y * 15)) "$'\r' ] && [ "${lines[1]}" = " $((to_x * 15)) "$'\r' ] ||
    fail "($move) saved $(printf %q "${lines[0]}") $(printf %q "${lines[1]}") for ($to_x, $to_y)"
}
