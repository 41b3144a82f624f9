# The Options window closed with the close button the window manager draws
# (it draws one whatever we ask) only hides it: the choices made in it stay,
# and the exit saves them and logs the session.
source "$(dirname "$0")/lib.sh"

start_x
start_program
wait_main_window

open_options
click_in "$options" 30 168    # Small: (360, 2400) twips
click_in "$options" 126 166   # Keep Log File: (1800, 2400) twips
sleep 0.3
wmctrl -c "Kestrova Options"
wait_window_gone "Kestrova Options"
kill -0 "$app_pid" || fail "closing the Options window ended the program"

# Opened again, it shows the choices.
click_in "$main" 10 6 3
options=$(wait_window_named "Kestrova Options")
sleep 0.5
screenshot options-reopened "$options"

kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
mapfile -t lines <"$ini"
[ "${lines[2]}${lines[3]}${lines[4]}" = $'True\rFalse\rFalse\r' ] || fail "sizes saved as ${lines[*]:2:3}"
[ "${lines[5]}" = $' 1 \r' ] || fail "keep log saved as $(printf %q "${lines[5]}")"
check_session_record 5
echo "PASS $test_name"
