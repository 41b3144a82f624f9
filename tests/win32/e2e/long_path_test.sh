# A program folder whose files' paths pass 260 characters under Wine: the
# settings and the log are read where they are written, the history is
# kept with this boot's record added, and no other file is left beside them.
source "$(dirname "$0")/lib.sh"

# Three folders deep below the test's own, far past the classic limit.
long_folder="$folder"
for letter in a b c; do long_folder="$long_folder/$(printf "$letter%.0s" $(seq 90))"; done
mkdir -p "$long_folder"
mv "$program" "$long_folder/"
folder=$long_folder
program="$folder/Kestrova.exe"
ini="$folder/Kestrova.ini"
log="$folder/Kestrova.log"
windows_log="Z:${log//\//\\}"
[ "${#windows_log}" -gt 260 ] || fail "the log's path is only ${#windows_log} characters"

# Keep Log File on and periods that are not the defaults: settings that
# were not read would be saved back as 7 and 30 days, with the log off.
write_settings 1500 3000 False True False 1 0 9 40
for day in 1 2 3 4 5 6; do
  printf '#2026-01-0%d 08:00:00#,#2026-01-0%d 17:00:00#,"00:09:00:00"\r\n' "$day" "$day"
done >"$log"
history=$(cat "$log")

start_program
wait_main_window
sleep 1
"$WINE" wineboot --end-session >/dev/null 2>&1 || true
wait_exit 20 || fail "the program ended with status $?"

check_settings_file
mapfile -t lines <"$ini"
[ "${lines[5]}${lines[7]}${lines[8]}" = $' 1 \r 9 \r 40 \r' ] ||
  fail "the settings were not read: saved as $(printf %q "${lines[*]}")"
check_session_record 7
[ "$(head -n 6 "$log")" = "$history" ] || fail "the earlier records changed"
# Only the program, its two files, the boot's record and the boot's facts
# kept beside the log: no probe or temporary file stays.
found=$(cd "$folder" && ls -A | sort | tr '\n' ' ')
[ "$found" = "Kestrova.boot Kestrova.bootinfo Kestrova.exe Kestrova.ini Kestrova.log " ] ||
  fail "the folder holds: $found"
[ "$(head -c 1 "$folder/Kestrova.boot" | wc -c)" = 1 ] || fail "the boot's record is empty"
echo "ok: a folder past 260 characters"
echo "PASS $test_name"
