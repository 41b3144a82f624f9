#!/usr/bin/env bash
# The installed program run by an ordinary user who cannot write the folder
# it is installed in: its settings and log go to the per-user data folder
# ($XDG_DATA_HOME/Kestrova when that is an absolute path, else
# ~/.local/share/Kestrova), and the next start restores them from there.
# Then as local users with real homes, as a login without a session manager
# has them: with and without a runtime folder, and with another user holding
# every lock it can take on the owner's readable files. Then a copy two
# users share in a group's folder, with and without setgid: one writer,
# whoever made the lock file; and a copy in a read-only folder that a mere
# reader of its files cannot stop.
# Needs root, to install and to switch users; skips otherwise.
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

# Two local users with homes of their own: the owner of the files, and
# another user of the machine.
owner=kestrova-owner
other=kestrova-other
group=kestrova-share
holders=()
remove_users() {
  for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
  for name in "$owner" "$other"; do
    if id "$name" >/dev/null 2>&1; then
      [ -n "${owner_runtime:-}" ] && rm -rf "$owner_runtime"
      userdel "$name" 2>/dev/null || true
    fi
  done
  groupdel "$group" 2>/dev/null || true
}
trap 'status=$?; remove_users; (exit $status); cleanup' EXIT
remove_users  # left by a run that was killed
for name in "$owner" "$other"; do
  useradd --create-home --home-dir "$work/$name" --user-group --shell /bin/sh "$name"
done
groupadd "$group"
usermod -a -G "$group" "$owner"
usermod -a -G "$group" "$other"
owner_home=$(getent passwd "$owner" | cut -d: -f6)
owner_runtime="/run/user/$(id -u "$owner")"
rm -rf "$owner_runtime"

# Starts the installed program as `$1`, as su or runuser would: the home
# from the password database, no runtime folder unless given as VAR=value.
# With run_program set, that copy of the program instead.
start_as() {
  local name=$1
  shift
  setpriv --reuid="$name" --regid="$name" --init-groups \
    env -i DISPLAY="$DISPLAY" HOME="$(getent passwd "$name" | cut -d: -f6)" \
    PATH=/usr/bin:/bin "$@" "${run_program:-$program}" 2>>"$work/program.err" &
  app_pid=$!
}

data="$owner_home/.local/share/Kestrova"
ini="$data/Kestrova.ini"
log="$data/Kestrova.log"

echo "== a user with a real home and no runtime folder: it runs, and logs at exit"
start_as "$owner"
wait_main_window
click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova Options")
sleep 0.5
click_in "$options" 128 166  # Keep Log File
sleep 0.3
click_in "$options" 256 236  # Exit
wait_exit 10 || fail "the program ended with status $?"
check_settings_file
check_session_record 10
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder was made $(stat -c %a "$data")"
[ "$(stat -c %U "$log")" = "$owner" ] || fail "the log is not the owner's"

echo "== another user holding every lock it can take does not stop the owner"
# A home and data folder anyone may read, as homes often are and as an
# earlier version made the folder.
chmod 755 "$owner_home" "$owner_home/.local" "$owner_home/.local/share" "$data"
chmod 644 "$ini" "$log"
for path in "$owner_home" "$owner_home/.local/share" "$data" "$data"/*; do
  # No fork: the holder is the process to end, and holds no output of ours.
  setpriv --reuid="$other" --regid="$other" --init-groups flock --nonblock --no-fork "$path" \
    sleep 600 </dev/null >/dev/null 2>&1 &
  holders+=($!)
done
sleep 1
held=0
for pid in "${holders[@]}"; do kill -0 "$pid" 2>/dev/null && held=$((held + 1)); done
[ "$held" -ge 5 ] || fail "the other user took only $held locks"
start_as "$owner"
wait_main_window
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_session_record 10
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines for one boot"
for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
holders=()

echo "== with a runtime folder: it runs, and a second copy ends at once"
mkdir -p "$owner_runtime"
chown "$owner:$owner" "$owner_runtime"
chmod 700 "$owner_runtime"
start_as "$owner" XDG_RUNTIME_DIR="$owner_runtime"
first_pid=$app_pid
wait_main_window
start_as "$owner"  # no runtime folder in its environment: the same user all the same
second_pid=$app_pid
wait_until 5 bash -c "! kill -0 $second_pid" || fail "the second copy kept running"
status=0
wait "$second_pid" || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
kill -TERM "$first_pid"
app_pid=$first_pid
wait_exit 10 || fail "the program ended with status $?"
check_session_record 10
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines for one boot"
[ -e "$owner_runtime/Kestrova.lock" ] || fail "no lock in the runtime folder"
grep -q "^Kestrova: " "$work/program.err" && fail "the program complained: $(cat "$work/program.err")"

# A portable copy in a folder a group shares: its files are written there.
# `$1` is the folder's mode.
share_copy() {
  shared="$work/shared-$1"
  mkdir "$shared"
  chown "root:$group" "$shared"
  chmod "$1" "$shared"
  cp "$program" "$shared/kestrova"
  run_program="$shared/kestrova"
  ini="$shared/Kestrova.ini"
  log="$shared/Kestrova.log"
  # Keep Log File on, for every member to write.
  printf ' 1500 \r\n 3000 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n 0 \r\n 7 \r\n 30 \r\n' >"$ini"
  chown "root:$group" "$ini"
  chmod 660 "$ini"
}

echo "== a group's folder without setgid: one writer, whoever made the lock file"
share_copy 0770
start_as "$owner"
first_pid=$app_pid
wait_main_window
[ "$(stat -c %G:%a "$shared/Kestrova.lock")" = "$group:660" ] ||
  fail "the lock file is $(stat -c %U:%G:%a "$shared/Kestrova.lock")"
: >"$work/other.err"
setpriv --reuid="$other" --regid="$other" --init-groups \
  env -i DISPLAY="$DISPLAY" HOME="$work/$other" PATH=/usr/bin:/bin "$run_program" \
  2>"$work/other.err" &
second_pid=$!
holders+=("$second_pid")  # ended however the test ends
wait_until 5 bash -c "! kill -0 $second_pid" || fail "the other member's copy kept running"
status=0
wait "$second_pid" || status=$?
[ "$status" -eq 0 ] || fail "the other member's copy ended with status $status"
grep -qx "Kestrova: another copy is running on the files in $shared/" "$work/other.err" ||
  fail "the other member's copy did not say why it ended: $(cat "$work/other.err")"
kill -TERM "$first_pid"
app_pid=$first_pid
wait_exit 10 || fail "the program ended with status $?"
[ "$(wc -l <"$log")" -eq 1 ] || fail "the log has $(wc -l <"$log") lines for one boot"
check_session_record 10

echo "== a setgid folder whose lock file a member made his own: the others write nothing"
share_copy 2770
setpriv --reuid="$other" --regid="$other" --init-groups \
  sh -c "umask 077; : >'$shared/Kestrova.lock'"
: >"$work/owner.err"
setpriv --reuid="$owner" --regid="$owner" --init-groups \
  env -i DISPLAY="$DISPLAY" HOME="$owner_home" PATH=/usr/bin:/bin "$run_program" \
  2>"$work/owner.err" &
app_pid=$!
wait_main_window
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
[ "$(grep -c "^Kestrova: " "$work/owner.err")" -eq 1 ] &&
  grep -q "^Kestrova: another copy may be writing the files in $shared/" "$work/owner.err" ||
  fail "expected one line of ours on standard error, got: $(cat "$work/owner.err")"
left=$(find "$shared" -name 'Kestrova.*' ! -name Kestrova.lock ! -name Kestrova.ini)
[ -z "$left" ] || fail "a copy that cannot trust the lock wrote: $left"
[ "$(stat -c %U "$ini")" = root ] || fail "a copy that cannot trust the lock saved its settings"

echo "== a read-only folder: a reader of the files cannot stop their writer"
portable="$work/portable"
mkdir "$portable"
cp "$program" "$portable/kestrova"
run_program="$portable/kestrova"
ini="$portable/Kestrova.ini"
log="$portable/Kestrova.log"
printf ' 1500 \r\n 3000 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n 0 \r\n 7 \r\n 30 \r\n' >"$ini"
: >"$log"
chown "$owner:$owner" "$portable" "$ini" "$log"
chmod 644 "$ini" "$log"
chmod 555 "$portable"
for path in "$ini" "$log"; do
  # Every lock a reader can hold: flock, and a read lock on the whole file.
  setpriv --reuid="$other" --regid="$other" --init-groups perl -MFcntl=:DEFAULT,:flock,SEEK_SET \
    -e 'open(my $f, "<", $ARGV[0]) or die "open: $!";
        my $range = pack("s s x4 q q i x4", F_RDLCK, SEEK_SET, 0, 0, 0);
        fcntl($f, F_SETLK, $range) or die "fcntl: $!";
        flock($f, LOCK_EX | LOCK_NB) or die "flock: $!";
        print "held\n"; $| = 1; sleep 600' "$path" >"$work/held-${path##*/}" 2>&1 &
  holders+=($!)
done
for path in "$ini" "$log"; do
  wait_until 5 grep -q held "$work/held-${path##*/}" || fail "the reader holds no lock on $path"
done
start_as "$owner"
wait_main_window
sleep 1
kill -0 "$app_pid" || fail "the reader's locks stopped the owner's copy"
kill -TERM "$app_pid"
wait_exit 10 || fail "the program ended with status $?"
check_session_record 10
for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
holders=()
echo "PASS $test_name"
