#!/usr/bin/env bash
# The installed program run by an ordinary user who cannot write the folder
# it is installed in: its settings and log go to the per-user data folder
# ($XDG_DATA_HOME/Kestrova when that is an absolute path, else
# ~/.local/share/Kestrova), and the next start restores them from there.
# Needs root, to install and to switch to the user "nobody"; skips otherwise.
# Usage: installed_user_test.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root to run the program as another user"
  exit 77
fi
set -- "$build/src/kestrova"
source "$(dirname "$0")/../e2e/lib.sh"

chmod 755 "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/kestrova"
user_home="$work/home"
user_runtime="$work/user-runtime"
mkdir -p "$user_home" "$user_runtime"
chown nobody:nogroup "$user_home" "$user_runtime"
chmod 700 "$user_runtime"

# Starts the installed program as "nobody", with a clean environment plus
# the given VAR=value words.
start_as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" HOME="$user_home" XDG_RUNTIME_DIR="$user_runtime" \
    PATH=/usr/bin:/bin "$@" "$program" 2>>"$work/program.err" &
  app_pid=$!
}

start_x

echo "== no XDG_DATA_HOME: ~/.local/share/Kestrova"
data="$user_home/.local/share/Kestrova"
ini="$data/Kestrova.ini"
log="$data/Kestrova.log"
start_as_user
wait_main_window
click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
sleep 0.5
click_in "$options" 30 200   # Large
click_in "$options" 128 166  # Keep Log File
sleep 0.3
click_in "$options" 256 236  # Exit
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
check_session_record 10
mapfile -t lines <"$ini"
[ "${lines[4]}" = $'True\r' ] || fail "Large saved as $(printf %q "${lines[4]}")"
[ "${lines[5]}" = $' 1 \r' ] || fail "Keep Log File saved as $(printf %q "${lines[5]}")"
[ "$(stat -c %U "$ini")" = nobody ] || fail "the settings file is not the user's"
left=$(find "$prefix" -name 'Kestrova*')
[ -z "$left" ] || fail "files in the installed program's folder: $left"

# The next start restores the size from there and keeps this boot's one line.
start_as_user
wait_main_window
wait_until 5 bash -c "xwininfo -id $main | grep -q 'Width: 100'" ||
  fail "the Large size was not restored: $(xwininfo -id "$main" | grep -E 'Width|Height' | tr '\n' ' ')"
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines for one boot"
check_session_record 10

echo "== XDG_DATA_HOME absolute: there"
xdg_data="$work/xdg-data"
mkdir -p "$xdg_data"
chown nobody:nogroup "$xdg_data"
rm -rf "$data"
ini="$xdg_data/Kestrova/Kestrova.ini"
start_as_user XDG_DATA_HOME="$xdg_data"
wait_main_window
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
[ ! -e "$data" ] || fail "$data was made although XDG_DATA_HOME is set"
echo "== no HOME and no writable home in the password database: it says so, once"
home_of_nobody=$(getent passwd nobody | cut -d: -f6)
if setpriv --reuid=nobody --regid=nogroup --clear-groups \
  mkdir -p "$home_of_nobody/.local/share" 2>/dev/null; then
  echo "(skipped: the user nobody has a home here)"
else
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$user_runtime" PATH=/usr/bin:/bin \
    "$program" 2>"$work/nowhere.err" &
  app_pid=$!
  wait_main_window
  kill -TERM "$app_pid"
  wait_exit 10 || fail "the program ended with status $?"
  # Other libraries may have their say without a home too (font caches).
  [ "$(grep -c "^Kestrova: " "$work/nowhere.err")" -eq 1 ] &&
    grep -q "^Kestrova: no folder can be written" "$work/nowhere.err" ||
    fail "expected one line of ours on standard error, got: $(cat "$work/nowhere.err")"
fi
echo "PASS $test_name"
