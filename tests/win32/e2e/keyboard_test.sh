# The keyboard under Wine, as on Linux: the display opens the Options
# window with Enter, Space, the Menu key or Shift+F10; in Options and
# Statistics, Enter is OK, Escape closes, the access keys (two sharing L)
# and the arrows choose.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

start_program
wait_main_window
keyboard_opens_options
keyboard_in_options
keyboard_exit
echo "PASS $test_name"
