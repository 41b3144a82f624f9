# Statistics above Options, Options a window of its own, and minimising
# either leaves the display, under openbox (see stacking_steps.sh).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/stacking_steps.sh"

write_two_past_sessions
manager=openbox
start_x
scenario
echo "PASS $test_name"
