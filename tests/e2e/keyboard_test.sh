# The keyboard reaches everything: the display opens the Options window
# with Enter, Space, the Menu key or Shift+F10; in Options and Statistics,
# Enter is OK, Escape closes, the access keys (two sharing L) and arrows
# choose, and Tab reaches the link, which Enter opens.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

# The link's target goes to a stand-in for the desktop's opener.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

start_x
start_program
wait_main_window

keyboard_opens_options
keyboard_in_options

# The link: Tab from OK (the first focus) reaches it; Enter opens it and
# hides the window.
focus_display
press Return
options=$(wait_window_named "Kestrova Options")
wait_until 5 is_active "$options" || fail "the Options window did not take the focus"
press Tab
sleep 0.3
screenshot options-link-focus "$options"
press Return
wait_until 5 test -s "$work/opened" || fail "Enter on the link opened nothing"
wait_window_gone "Kestrova Options"

keyboard_exit
echo "PASS $test_name"
