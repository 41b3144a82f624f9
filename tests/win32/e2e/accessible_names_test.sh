# What a screen reader is told about the Options and Statistics windows
# under Wine: every caption is read as a name (the labels as static text,
# not as bare windows), and the two period boxes have names. The names come
# from the system's accessibility proxies, listed by accessible_names.exe.
source "$(dirname "$0")/lib.sh"

lister="$(dirname "$program_source")/../tests/accessible_names.exe"
[ -f "$lister" ] || fail "no $lister: build the accessible_names target"

write_two_past_sessions

# The names of the window titled $1, one "role<TAB>name<TAB>class" a line.
names_of() {
  "$WINE" "$lister" "$1" 2>/dev/null | tr -d '\r'
}

# Every caption given is read as the name of one control.
check_names() {
  local listing=$1
  shift
  local caption
  for caption in "$@"; do
    cut -f2 <<<"$listing" | grep -qxF -- "$caption" ||
      fail "no control is read as \"$caption\"; a reader is told:
$listing"
  done
  # Our labels answer as static text, with their text as the name.
  if grep -P '\tKestrovaLabel$' <<<"$listing" | grep -vqP '^static text\t[^\t]'; then
    fail "a label is not read as static text:
$(grep -P '\tKestrovaLabel$' <<<"$listing")"
  fi
}

start_program
wait_main_window
click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
sleep 1.2  # the summary
listing=$(names_of "Kestrova Options")
echo "$listing" >"$screenshots/wine-options-names.txt"
check_names "$listing" "Click to visit:" "UpTime" "Display" "Always on top" "Invisible" \
  "Display Size" "Small" "Medium" "Large" "Log File" "Keep Log File" "View" "Clear" \
  "Show Stats" "Exit" "OK"
grep -qP '^static text\tKestrova v[0-9.]+\t' <<<"$listing" || fail "the about line is not read"

click_in "$options" 316 196  # Show Stats
stats=$(wait_window_named "Kestrova Statistics")
sleep 0.5
listing=$(names_of "Kestrova Statistics")
echo "$listing" >"$screenshots/wine-statistics-names.txt"
check_names "$listing" "Last 7 days:" "Last 30 days:" "Sessions: 2" "Time Periods:" "Days" \
  "<--All days in log file" "Configure..." "OK" "Recompute"
boxes=$(grep -P '\tEdit$' <<<"$listing" || true)
[ "$(wc -l <<<"$boxes")" -eq 2 ] || fail "not two boxes: $boxes"
grep -q 'text:' <<<"$boxes" && fail "a period box has no name: $boxes"
grep -qP '\tShort period, days\t' <<<"$boxes" || fail "the short period's box is not named: $boxes"
grep -qP '\tLong period, days\t' <<<"$boxes" || fail "the long period's box is not named: $boxes"

press Escape
wait_window_gone "Kestrova Statistics"
echo "PASS $test_name"
