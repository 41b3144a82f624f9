# The downloads a Windows user gets, from the same build as the program: the
# installer, run silently as a deployment would (per user, a Start-menu
# entry, optionally a start with Windows; the uninstaller keeps the user's
# settings and log unless told otherwise), and the portable zip. An upgrade
# or removal, silent or through its pages, ends a running program (which
# logs its session) and replaces or removes it; one that cannot remove the
# program keeps its entry.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$(dirname "$program_source")")
shopt -s nullglob
setups=("$build"/package/Kestrova-*-setup.exe)
zips=("$build"/package/Kestrova-*.zip)
shopt -u nullglob
[ ${#setups[@]} -eq 1 ] || fail "not one installer in $build/package (is makensis installed?)"
[ ${#zips[@]} -eq 1 ] || fail "not one zip in $build/package"
setup=${setups[0]}

# A Windows folder the user has, as a Linux path.
user_folder() {
  local windows
  windows=$("$WINE" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  "$WINE" winepath -u "$windows" 2>/dev/null | tr -d '\r'
}
local_app_data=$(user_folder LOCALAPPDATA)
[ -d "$local_app_data" ] || fail "no LOCALAPPDATA folder: [$local_app_data]"
installed="$local_app_data/Programs/Kestrova"
user_data="$local_app_data/Kestrova"
menu_entry="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Kestrova.lnk"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova'

registry_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
remove_run_value() { "$WINE" reg delete "$run_key" /v Kestrova /f >/dev/null 2>&1 || true; }
# What an interrupted earlier run may have left in the shared prefix.
forget_installation() {
  remove_run_value
  "$WINE" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  rm -rf "$installed" "$user_data"
  rm -f "$menu_entry"
}
forget_installation

# Runs a setup or uninstaller and waits for every process it starts: the
# uninstaller runs from a copy of itself in the temporary folder.
run_silently() {
  "$WINE" "$@" >>"$work/setup.out" 2>&1 || fail "$(basename "$1") ${*:2} failed: $(cat "$work/setup.out")"
  "$WINESERVER" -w
}
installed_exe_windows() { "$WINE" winepath -w "$installed/Kestrova.exe" 2>/dev/null | tr -d '\r'; }
program_files=(Kestrova.exe "Kestrova Guide.txt" License.txt Uninstall.exe)

echo "-- silent install, with the start with Windows"
run_silently "$setup" /S /AUTOSTART
for file in "${program_files[@]}"; do
  [ -f "$installed/$file" ] || fail "the installer put down no $file"
done
cmp -s "$installed/Kestrova.exe" "$program_source" || fail "the installed program is not the build's"
cmp -s "$installed/Kestrova Guide.txt" "$(dirname "$program_source")/Kestrova Guide.txt" ||
  fail "the installed guide is not the build's"
[ -f "$menu_entry" ] || fail "no Start-menu entry at $menu_entry"
[ "$(registry_value "$run_key" Kestrova)" = "\"$(installed_exe_windows)\"" ] ||
  fail "the Run value is [$(registry_value "$run_key" Kestrova)]"
[ "$(registry_value "$uninstall_key" UninstallString)" = "\"$(installed_exe_windows | sed 's/Kestrova\.exe$/Uninstall.exe/')\"" ] ||
  fail "the uninstall entry's UninstallString is [$(registry_value "$uninstall_key" UninstallString)]"
[ "$(registry_value "$uninstall_key" DisplayVersion)" = "1.4.2" ] || fail "the uninstall entry's version"
[ "$(registry_value "$uninstall_key" Publisher)" = "The Kestrova developers" ] ||
  fail "the uninstall entry's publisher is [$(registry_value "$uninstall_key" Publisher)]"
echo "ok: installed for this user"

echo "-- the installed program runs and keeps its files in its folder"
"$WINE" "$installed/Kestrova.exe" >>"$work/program.out" 2>&1 &
app_pid=$!
wait_main_window
sleep 1
"$WINE" wineboot --end-session >/dev/null 2>&1 || true
wait_exit 20 || fail "the installed program ended with status $?"
# What the ended session leaves running goes before the uninstaller runs.
"$WINESERVER" -k >/dev/null 2>&1 || true
ini="$installed/Kestrova.ini"
check_settings_file
# And a log in the per-user folder, as a program whose folder was read-only keeps it.
mkdir -p "$user_data"
printf '#2026-12-07 08:12:09#,#2026-12-07 17:53:40#,"00:09:41:31"\r\n' >"$user_data/Kestrova.log"
echo "ok: the installed program ran"

echo "-- silent uninstall keeps the user's files"
run_silently "$installed/Uninstall.exe" /S
for file in "${program_files[@]}"; do
  [ ! -e "$installed/$file" ] || fail "the uninstaller left $file"
done
[ ! -e "$menu_entry" ] || fail "the uninstaller left the Start-menu entry"
[ -z "$(registry_value "$run_key" Kestrova)" ] || fail "the uninstaller left the Run value"
[ -z "$(registry_value "$uninstall_key" DisplayName)" ] || fail "the uninstaller left its entry"
[ -f "$installed/Kestrova.ini" ] || fail "the uninstaller removed the settings"
[ -f "$user_data/Kestrova.log" ] || fail "the uninstaller removed the per-user log"
echo "ok: removed, the settings and log kept"

# An older version installed: the same program with a byte more (a program
# runs with data after its image), and its version in the uninstall entry.
install_older() {
  run_silently "$setup" /S
  printf x >>"$installed/Kestrova.exe"
  "$WINE" reg add "$uninstall_key" /v DisplayVersion /d 1.0.0 /f >/dev/null 2>&1
}
# The installed program running, with Keep Log File on and no log yet.
start_installed() {
  write_settings 1500 3000 False True False 1 0 7 30
  rm -f "$log"
  "$WINE" "$installed/Kestrova.exe" >>"$work/program.out" 2>&1 &
  app_pid=$!
  wait_main_window
  sleep 1
}
check_upgraded() {
  cmp -s "$installed/Kestrova.exe" "$program_source" || fail "the old program was kept"
  [ "$(registry_value "$uninstall_key" DisplayVersion)" = "1.4.2" ] ||
    fail "the uninstall entry's version is [$(registry_value "$uninstall_key" DisplayVersion)]"
}
check_removed() {
  for file in "${program_files[@]}"; do
    [ ! -e "$installed/$file" ] || fail "the uninstaller left $file"
  done
  [ -z "$(registry_value "$uninstall_key" DisplayName)" ] || fail "the uninstaller left its entry"
}
log="$installed/Kestrova.log"

echo "-- a silent upgrade and removal while the program runs"
install_older
start_installed
status=0
"$WINE" "$setup" /S >>"$work/setup.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the upgrade ended with status $status: $(cat "$work/setup.out")"
wait_exit 20 || fail "the program ended with status $?"
"$WINESERVER" -w
check_upgraded
check_session_record 1
start_installed
"$WINE" "$installed/Uninstall.exe" /S >>"$work/setup.out" 2>&1 || fail "the removal failed"
# The uninstaller goes on in its copy: it ends the program, then itself.
wait_exit 20 || fail "the program ended with status $?"
"$WINESERVER" -w
check_removed
check_session_record 1
echo "ok: the running program ended, logged, and was replaced, then removed"

# Gives a window the keyboard, as the window manager does when asked, and
# waits until it has it: keys typed before would reach the window before.
window_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
focus_window() {
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_until 10 window_is_active "$1" || fail "the window $1 did not get the keyboard"
}
# The window's title as Wine gives it to the X server. Each page sets it
# as it shows; it settles on the setup's own title, no blank after it.
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }
# A pixel of a window's client area, as "srgb(r,g,b)".
pixel_of() {
  import -window "$1" png:- 2>/dev/null | convert - -format "%[pixel:p{$2,$3}]" info:
}
# What the window shows, as a checksum of its pixels.
window_picture() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# The window shows the same picture twice, 0.3 s apart, and not `before`.
picture_stands() {
  local first
  first=$(window_picture "$1")
  [ "$first" != "$2" ] || return 1
  sleep 0.3
  [ "$(window_picture "$1")" = "$first" ]
}
last_page_picture=""
# Waits until the window shows a page other than the one the last press
# left, drawn whole, then presses Return on it.
press_return_once_page_stands() {
  wait_until 20 picture_stands "$1" "$last_page_picture" ||
    fail "no new page stood in the window before pressing $2"
  last_page_picture=$(window_picture "$1")
  xdotool key Return
}
# The Finish page shows the program's picture at its left: the clock's dark
# ring either side of its orange centre.
finish_page_shown() {
  [ "$(pixel_of "$1" 27 104)" = "srgb(27,58,107)" ] &&
    [ "$(pixel_of "$1" 82 104)" = "srgb(228,87,46)" ] &&
    [ "$(pixel_of "$1" 140 104)" = "srgb(27,58,107)" ]
}

echo "-- an upgrade through the setup's pages while the program runs"
install_older
start_installed
"$WINE" "$setup" >>"$work/setup.out" 2>&1 &
setup_pid=$!
wait_until 20 bash -c "xdotool search --all --onlyvisible --pid $setup_pid --name . | grep -q ." ||
  fail "the setup showed no window"
setup_window=$(xdotool search --all --onlyvisible --pid "$setup_pid" --name . | head -n1)
wait_until 10 title_is "$setup_window" "Kestrova Setup" ||
  fail "the setup's title is [$(title_of "$setup_window")]"
# I Agree, Next, Install: each page's default button, each pressed once its
# page stands: a key that comes while the next page is still being made
# may reach no button at all.
focus_window "$setup_window"
for button in "I Agree" Next Install; do
  press_return_once_page_stands "$setup_window" "$button"
done
wait_exit 20 || fail "the program ended with status $?"
wait_until 20 finish_page_shown "$setup_window" || fail "no Finish page with the program's picture"
screenshot installer-finish "$setup_window"
wait_until 10 title_is "$setup_window" "Kestrova Setup" ||
  fail "the Finish page's title is [$(title_of "$setup_window")]"
check_upgraded
check_session_record 1
# Finish, with "Run Kestrova" ticked: the new program starts.
focus_window "$setup_window"
xdotool key Return
status=0
wait "$setup_pid" || status=$?
[ "$status" -eq 0 ] || fail "the setup ended with status $status"
wait_until 20 bash -c "xdotool search --onlyvisible --name '$main_pattern' | grep -q ." ||
  fail "the Finish page did not start the program"
started_pid=$(xdotool getwindowpid "$(xdotool search --onlyvisible --name "$main_pattern" | head -n1)")
echo "ok: upgraded through the pages, the program ended and logged"

echo "-- a removal through the uninstaller's pages while the program runs"
"$WINE" "$installed/Uninstall.exe" >>"$work/setup.out" 2>&1 || fail "the uninstaller did not start"
# It runs from its copy, a process of its own.
wait_until 20 bash -c "xdotool search --onlyvisible --name '^Kestrova Uninstall' | grep -q ." ||
  fail "the uninstaller showed no window"
uninstall_window=$(xdotool search --onlyvisible --name '^Kestrova Uninstall' | head -n1)
wait_until 10 title_is "$uninstall_window" "Kestrova Uninstall" ||
  fail "the uninstaller's title is [$(title_of "$uninstall_window")]"
[ -n "$started_pid" ] || fail "the started program's window names no process"
# Next, Uninstall; the last page closes itself.
focus_window "$uninstall_window"
xdotool key Return Return
wait_until 20 bash -c "! kill -0 $started_pid" || fail "the program did not end"
wait_until 20 bash -c "! xdotool search --onlyvisible --name '^Kestrova Uninstall' | grep -q ." ||
  fail "the uninstaller's window stayed"
"$WINESERVER" -w
check_removed
check_session_record 1
echo "ok: removed through the pages, the program ended and logged"

echo "-- a program that does not end stops the upgrade and the removal"
install_older
start_installed
# Stopped, it holds its file and answers nothing.
kill -STOP "$app_pid"
status=0
"$WINE" "$setup" /S >>"$work/setup.out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "the upgrade ended with status $status"
cmp -s "$installed/Kestrova.exe" "$program_source" && fail "the stopped upgrade replaced the program"
[ "$(registry_value "$uninstall_key" DisplayVersion)" = "1.0.0" ] ||
  fail "the stopped upgrade named version [$(registry_value "$uninstall_key" DisplayVersion)]"
# Run in place, the uninstaller gives its own status.
status=0
"$WINE" "$installed/Uninstall.exe" /S "_?=$("$WINE" winepath -w "$installed" 2>/dev/null | tr -d '\r')" \
  >>"$work/setup.out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "the removal ended with status $status"
for file in "${program_files[@]}"; do
  [ -f "$installed/$file" ] || fail "the stopped removal took $file"
done
[ "$(registry_value "$uninstall_key" DisplayName)" = "Kestrova" ] || fail "the stopped removal took its entry"
[ -f "$menu_entry" ] || fail "the stopped removal took the Start-menu entry"
# Answering again, it is ended by the next upgrade.
kill -CONT "$app_pid"
status=0
"$WINE" "$setup" /S >>"$work/setup.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the upgrade after the program went on ended with status $status"
wait_exit 20 || fail "the program ended with status $?"
"$WINESERVER" -w
check_upgraded
echo "ok: neither reported success with the program left in place"

echo "-- without the start with Windows; uninstall with /REMOVEDATA"
run_silently "$setup" /S
[ -f "$installed/Kestrova.exe" ] || fail "the second install put down no program"
[ -z "$(registry_value "$run_key" Kestrova)" ] || fail "a Run value without /AUTOSTART"
[ -f "$installed/Kestrova.ini" ] || fail "installing again removed the settings"
# A start with Windows that names another copy is that copy's: it stays.
"$WINE" reg add "$run_key" /v Kestrova /d '"C:\Tools\Kestrova.exe"' /f >/dev/null 2>&1
[ "$(registry_value "$run_key" Kestrova)" = '"C:\Tools\Kestrova.exe"' ] || fail "the other copy's Run value was not written"
run_silently "$installed/Uninstall.exe" /S /REMOVEDATA
[ ! -e "$installed" ] || fail "/REMOVEDATA left $(ls -A "$installed")"
[ ! -e "$user_data" ] || fail "/REMOVEDATA left the per-user folder: $(ls -A "$user_data")"
[ "$(registry_value "$run_key" Kestrova)" = '"C:\Tools\Kestrova.exe"' ] ||
  fail "the uninstaller removed another copy's Run value"
remove_run_value
echo "ok: removed with the user's files, another copy's start kept"

echo "-- the portable zip"
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "${zips[0]}") || fail "the zip does not unpack"
[ "$(cd "$work/unzipped" && find . -type f | LC_ALL=C sort | tr '\n' '|')" = \
  "./Kestrova/Kestrova Guide.txt|./Kestrova/Kestrova.exe|./Kestrova/License.txt|" ] ||
  fail "the zip holds: $(cd "$work/unzipped" && find . -type f)"
cmp -s "$work/unzipped/Kestrova/Kestrova.exe" "$program_source" || fail "the zip's program is not the build's"
for text in "Kestrova Guide.txt" License.txt; do
  ! grep -q $'[^\r]$' "$work/unzipped/Kestrova/$text" || fail "$text has lines without CR LF"
done
# The guide (the installer's is the same file) names the downloads it came in.
for download in "$(basename "${zips[0]}")" "$(basename "$setup")"; do
  grep -qF "$download" "$work/unzipped/Kestrova/Kestrova Guide.txt" || fail "the guide does not name $download"
done
echo "ok: the zip"
echo "PASS $test_name"
