# Helpers the end-to-end tests of both programs share: waiting, durations,
# and the settings file's form. Sourced by tests/e2e/lib.sh and
# tests/win32/e2e/lib.sh, which define `fail` and `$ini`.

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
