# Invisible on and off keeps the display's place under openbox, which holds
# each window in a frame of its own; the user drags the display.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/invisible_place_steps.sh"

start_x
invisible_round_trip drag
echo "PASS $test_name"
