# --autostart on|off: a value naming the program's full path, quoted, in the
# user's Run key, or none; the program ends at once and writes no file of its own.
source "$(dirname "$0")/lib.sh"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
entry() {
  "$WINE" reg query "$run_key" /v Kestrova 2>/dev/null | tr -d '\r' | sed -n 's/^ *Kestrova *REG_SZ *//p'
}

status=0
"$WINE" "$program" --autostart on >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--autostart on ended with status $status: $(cat "$work/out")"
value=$(entry)
windows_path=$("$WINE" winepath -w "$program" 2>/dev/null | tr -d '\r')
[ "$value" = "\"$windows_path\"" ] || fail "the Run value is [$value], not the quoted [$windows_path]"
[ "$(ls "$folder")" = "Kestrova.exe" ] || fail "--autostart wrote files: $(ls "$folder")"

status=0
"$WINE" "$program" --autostart off >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--autostart off ended with status $status"
[ -z "$(entry)" ] || fail "the Run value is still there"
# Removing what is not there is no failure.
"$WINE" "$program" --autostart off >"$work/out" 2>&1 || fail "a second --autostart off failed"

status=0
"$WINE" "$program" --autostart maybe >"$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--autostart maybe ended with status $status"
[ "$(ls "$folder")" = "Kestrova.exe" ] || fail "the switches wrote files: $(ls "$folder")"
echo "PASS $test_name"
