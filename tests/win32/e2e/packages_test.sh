# The downloads a Windows user gets, from the same build as the program: the
# installer, run silently as a deployment would (per user, a Start-menu
# entry, optionally a start with Windows; the uninstaller keeps the user's
# settings and log unless told otherwise), and the portable zip.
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

echo "-- without the start with Windows; uninstall with /REMOVEDATA"
run_silently "$setup" /S
[ -f "$installed/Kestrova.exe" ] || fail "the second install put down no program"
[ -z "$(registry_value "$run_key" Kestrova)" ] || fail "a Run value without /AUTOSTART"
[ -f "$installed/Kestrova.ini" ] || fail "installing again removed the settings"
# A start with Windows that names another copy is that copy's: it stays.
"$WINE" reg add "$run_key" /v Kestrova /d '"C:\Tools\Kestrova.exe"' /f >/dev/null 2>&1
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
echo "ok: the zip"
echo "PASS $test_name"
