# Helpers the end-to-end tests of both programs share: waiting, finding the
# program's windows, clicking in them, durations, the log's times and the
# settings file's form, and (steps.sh) the steps of the scenarios both go
# through. Sourced by tests/e2e/lib.sh and tests/win32/e2e/lib.sh, which
# define `fail`, `$ini` and `$app_pid`.

# Polls `command` every 0.1 s until it succeeds or `seconds` pass.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Seconds in a DD:HH:MM:SS text.
text_seconds() {
  local days hours minutes seconds
  IFS=: read -r days hours minutes seconds <<<"$1"
  echo $(((10#$days * 86400) + (10#$hours * 3600) + (10#$minutes * 60) + 10#$seconds))
}

uptime_seconds() {
  cut -d' ' -f1 /proc/uptime
}

# A settings file as the program writes it: nine CR LF lines.
write_settings() {
  local top=$1 left=$2 small=$3 medium=$4 large=$5 keep_log=$6 on_top=$7 short=$8 long=$9
  printf ' %s \r\n %s \r\n%s\r\n%s\r\n%s\r\n %s \r\n %s \r\n %s \r\n %s \r\n' \
    "$top" "$left" "$small" "$medium" "$large" "$keep_log" "$on_top" "$short" "$long" >"$ini"
}

# The settings file has nine CR LF lines of the right forms.
check_settings_file() {
  [ -f "$ini" ] || fail "no settings file"
  local -a lines
  mapfile -t lines <"$ini"
  [ "${#lines[@]}" -eq 9 ] || fail "settings file has ${#lines[@]} lines"
  local number='^( [0-9]+ |-[0-9]+ )$' word='^(True|False)$' flag='^ [01] $'
  local -a forms=("$number" "$number" "$word" "$word" "$word" "$flag" "$flag" "$number" "$number")
  for n in "${!lines[@]}"; do
    local line=${lines[$n]}
    [[ "$line" == *$'\r' ]] || fail "settings line $((n + 1)) does not end in CR LF"
    [[ "${line%$'\r'}" =~ ${forms[$n]} ]] || fail "settings line $((n + 1)): $(printf %q "$line")"
  done
}

# Waits up to `seconds` for the program to end; gives its exit status.
wait_exit() {
  local seconds=$1
  wait_until "$seconds" bash -c "! kill -0 $app_pid" || fail "the program did not end"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  return "$status"
}

# Our mapped window whose title matches `pattern`. (A search can trip over a
# window that goes while it looks; then it is asked again.)
window_matching() {
  xdotool search --all --pid "$app_pid" --onlyvisible --name "$1" 2>/dev/null | head -n1 || true
}

has_window_matching() {
  [ -n "$(window_matching "$1")" ]
}

# The display's window bears the program's title alone (the Options and
# Statistics windows' titles go on after it).
main_pattern='^Kestrova$'

window_named() {
  window_matching "^$1\$"
}

wait_window_named() {
  wait_until 10 has_window_matching "^$1\$" || fail "no window \"$1\" appeared"
  window_named "$1"
}

wait_window_gone() {
  wait_until 10 bash -c "! xdotool search --all --pid $app_pid --onlyvisible --name '^$1\$' 2>/dev/null | grep -q ." ||
    fail "the window \"$1\" did not go"
}

# The display's text as last painted: start_program has the program log
# each new text it paints to $paint_log ("shown TEXT ...").
shown_text() {
  sed -n 's/^shown \([^ ]*\).*/\1/p' "$paint_log" 2>/dev/null | tail -n1
}

# Click in a window at client coordinates (pixels); button 1 unless given.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# A window's client size in pixels: "WxH".
window_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# Local time of an epoch second as the log writes it: #YYYY-MM-DD HH:MM:SS#,
# or #YYYY-MM-DD# at midnight.
log_time() {
  local text
  text=$(date -d "@$1" '+%Y-%m-%d %H:%M:%S')
  echo "#${text% 00:00:00}#"
}

source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"
