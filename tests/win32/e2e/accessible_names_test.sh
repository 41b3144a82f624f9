# What a screen reader is told about the Options and Statistics windows
# under Wine: every caption is read as a name (the labels as static text,
# not as bare windows), and the two period boxes have names. The names come
# from the system's accessibility proxies, listed by accessible_names.exe.
source "$(dirname "$0")/lib.sh"

lister="$(dirname "$program_source")/../tests/accessible_names.exe"
[ -f "$lister" ] || fail "no $lister: build the accessible_names target"

write_two_past_sessions

# The names of the window titled $1, one "role<TAB>name<TAB>class<TAB>note"
# a line.
names_of() {
  "$WINE" "$lister" "$1" 2>/dev/null | tr -d '\r'
}

# Every caption given is read as the name of one control: the proxy's name,
# or where Wine's proxies refuse, the window text they would read.
check_names() {
  local listing=$1
  shift
  local caption
  for caption in "$@"; do
    cut -f2 <<<"$listing" | sed 's/^text://' | grep -qxF -- "$caption" ||
      fail "no control is read as \"$caption\"; a reader is told:
$listing"
  done
  # Our labels are static text to a reader: the proxy says so, or the label
  # offers its own accessible object. Where Wine's proxies refuse every
  # control (no role at all), there is nothing more to ask.
  if ! cut -f1 <<<"$listing" | grep -qv '^?$'; then
    echo "note: the accessibility proxies refuse here; the window texts were checked" >&2
    return 0
  fi
  local label
  while IFS= read -r label; do
    [[ "$label" == "static text"$'\t'* ]] || [[ "$label" == *$'\t'answers ]] ||
      fail "a label does not answer a screen reader: $label"
  done < <(grep -P '\tKestrovaLabel\t' <<<"$listing")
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
grep -qP '^[^\t]*\t(text:)?Kestrova v[0-9.]+\t' <<<"$listing" || fail "the about line is not read"

click_in "$options" 316 196  # Show Stats
stats=$(wait_window_named "Kestrova Statistics")
sleep 0.5
listing=$(names_of "Kestrova Statistics")
echo "$listing" >"$screenshots/wine-statistics-names.txt"
check_names "$listing" "Last 7 days:" "Last 30 days:" "Sessions: 2" "Time Periods:" "Days" \
  "<--All days in log file" "Configure..." "OK" "Recompute"
boxes=$(grep -P '\tEdit\t' <<<"$listing" || true)
[ "$(wc -l <<<"$boxes")" -eq 2 ] || fail "not two boxes: $boxes"
# A box's name: the proxy's, or the static text just before it.
for name in "Short period, days" "Long period, days"; do
  grep -qP "^[^\t]*\t$name\t|\tlabel:$name\$" <<<"$boxes" ||
    fail "no period box is named \"$name\": $boxes"
done

press Escape
wait_window_gone "Kestrova Statistics"
echo "PASS $test_name"
