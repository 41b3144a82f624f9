# The keyboard under Wine, as on Linux: the display opens the Options
# window with Enter, Space, the Menu key or Shift+F10; in Options and
# Statistics, Enter is OK, Escape closes, the access keys (two sharing L)
# and the arrows choose; Escape on the Clear question keeps the log.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

start_program
wait_main_window
keyboard_opens_options

# Escape answers the Clear question with Cancel here: the log stays.
press alt+c
box=$(wait_window_named Confirm)
wait_until 5 is_active "$box" || fail "the question did not take the focus"
press Escape
wait_window_gone Confirm
[ -s "$log" ] || fail "Escape on the Clear question erased the log"
wait_until 5 is_active "$options" || fail "the focus did not come back to Options"

keyboard_in_options
keyboard_exit
echo "PASS $test_name"
