# The switches of the Windows program: --stats and its forms written to the
# handles it was given, a mistake (an unknown switch or any other word)
# named before the usage, a usage without Linux-only switches, and, with no
# console and no handles to write to, the answer in a message box.
source "$(dirname "$0")/lib.sh"

# Two sessions in the log, one of them yesterday, and periods of 2 and 5 days.
yesterday=$(date -d "yesterday 09:00" '+%Y-%m-%d %H:%M:%S')
printf '#%s#,#%s#,"00:02:00:00"\r\n#2001-01-01 10:00:00#,#2001-01-01 11:00:00#,"00:01:00:00"\r\n' \
  "$yesterday" "$yesterday" >"$log"
write_settings 900 1800 False True False 0 0 2 5

status=0
"$WINE" "$program" --stats >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "--stats ended with status $status: $(cat "$work/err")"
grep -q '^Last 2 days:$' "$work/out" && grep -q '^  Total: 00:02:00:00$' "$work/out" &&
  grep -q '^  Sessions: 2$' "$work/out" || fail "--stats printed: $(cat "$work/out")"

"$WINE" "$program" --stats --json >"$work/out" 2>"$work/err" || fail "--stats --json failed"
grep -q '"short": {"days": 2, "sessions": 1, "total_seconds": 7200, "average_seconds": 7200, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0}' \
  "$work/out" || fail "--stats --json printed: $(cat "$work/out")"
[ "$(grep -c '"date": ' "$work/out")" -eq 5 ] || fail "not five days: $(cat "$work/out")"
"$WINE" "$program" --stats --csv >"$work/out" 2>"$work/err" || fail "--stats --csv failed"
grep -q '^long,5,1,7200,7200,,,0$' "$work/out" || fail "--stats --csv printed: $(cat "$work/out")"

status=0
"$WINE" "$program" --bogus >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "--bogus ended with status $status"
[ "$(head -n1 "$work/err")" = "Kestrova: unknown option --bogus" ] || fail "--bogus said: $(cat "$work/err")"
grep -q '^Usage: Kestrova' "$work/err" || fail "no usage after the mistake"

# Any other word is a mistake too, not a start: no window, no file written.
for line in "-x|Kestrova: unknown option -x" 'foo bar|Kestrova: unexpected argument "foo"'; do
  words=${line%%|*}
  status=0
  # A program that took the words for a start would never end on its own.
  # shellcheck disable=SC2086  # the words are the arguments
  timeout 30 "$WINE" "$program" $words >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$words ended with status $status"
  [ "$(head -n1 "$work/err")" = "${line#*|}" ] || fail "$words said: $(cat "$work/err")"
  grep -q '^Usage: Kestrova' "$work/err" || fail "no usage after $words"
done

"$WINE" "$program" -h >"$work/out" 2>"$work/err" || fail "-h failed"
grep -q '^Usage: Kestrova' "$work/out" || fail "-h printed: $(cat "$work/out")"
grep -q -- '--import-boots \[--dry-run\]' "$work/out" || fail "the usage lacks the import"
! grep -q -- '--journal-directory' "$work/out" || fail "the usage offers the Linux journal"

# Started from the desktop a GUI program has no handles and no console:
# the answer comes in a message box, which Enter closes. (Wine's start
# launches it as the desktop does.)
box_shown() { xdotool search --onlyvisible --name '^Kestrova$' 2>/dev/null | head -n1; }
box_open() { [ -n "$(box_shown)" ]; }
box_closed() { [ -z "$(box_shown)" ]; }
for switch in --version --bogus; do
  "$WINE" start /unix "$program" "$switch" </dev/null >/dev/null 2>&1 ||
    fail "start $switch failed"
  wait_until 20 box_open || fail "no message box for $switch"
  box=$(box_shown)
  screenshot "box$switch" "$box"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
  wait_until 20 box_closed || fail "the message box for $switch did not close"
  # The program ends with its box.
  timeout 30 "$WINESERVER" -w || fail "the program did not end after the box for $switch"
done
[ "$(ls "$folder" | sort | tr '\n' ' ')" = "Kestrova.exe Kestrova.ini Kestrova.log " ] ||
  fail "the switches wrote files: $(ls "$folder")"
echo "PASS $test_name"
