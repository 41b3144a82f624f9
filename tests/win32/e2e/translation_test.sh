# The Windows program in the user's interface language (Wine takes it from
# the locale it is started in): the command line's texts and the windows'
# titles in German, French and Spanish; --json the same in every language.
source "$(dirname "$0")/lib.sh"

write_two_past_sessions

# The program started in the locale of `language` ("" for English).
run_in() {
  local language=$1
  shift
  LC_ALL=${language:-C.UTF-8} "$WINE" "$program" "$@"
}

# The report's words and form; its figures move with the clock.
json_words() {
  run_in "$1" --stats --json | sed -E 's/[0-9][0-9.e+-]*/N/g'
}

json_words "" >"$work/stats-en.json" || fail "--stats --json failed"
for case in "de_DE.UTF-8|Aufruf: Kestrova [/i]|Sitzungen: 2" \
  "fr_FR.UTF-8|Usage : Kestrova [/i]|Sessions : 2" "es_ES.UTF-8|Uso: Kestrova [/i]|Sesiones: 2"; do
  IFS='|' read -r language usage sessions <<<"$case"
  run_in "$language" --help >"$work/help" || fail "--help failed in $language"
  [ "$(head -n1 "$work/help" | tr -d '\r')" = "$usage" ] ||
    fail "the help in $language begins $(head -n1 "$work/help")"
  run_in "$language" --stats >"$work/stats" || fail "--stats failed in $language"
  grep -qF "  $sessions" "$work/stats" || fail "--stats in $language says: $(cat "$work/stats")"
  json_words "$language" | cmp -s - "$work/stats-en.json" ||
    fail "--stats --json differs in $language"
done
[ "$(run_in "" --help | head -n1 | tr -d '\r')" = "Usage: Kestrova [/i]" ] ||
  fail "the help in English begins $(run_in "" --help | head -n1)"

# The title as window managers show it.
net_wm_name() {
  LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

env LC_ALL=de_DE.UTF-8 "$WINE" "$program" >>"$work/program.out" 2>&1 &
app_pid=$!
wait_main_window
click_in "$main" 20 8 3
options=$(wait_window_named "Kestrova .* Optionen")
[ "$(net_wm_name "$options")" = "Kestrova – Optionen" ] ||
  fail "the Options window's title is $(net_wm_name "$options")"
sleep 0.5
screenshot options-de "$options"
click_in "$options" 316 196  # Statistik
stats=$(wait_window_named "Kestrova .* Statistik")
[ "$(net_wm_name "$stats")" = "Kestrova – Statistik" ] ||
  fail "the Statistics window's title is $(net_wm_name "$stats")"
sleep 0.5
click_in "$stats" 60 276  # Anpassen...
sleep 1
screenshot statistics-configure-de "$stats"
click_in "$stats" 148 276  # OK
wait_window_gone "Kestrova .* Statistik"
click_in "$options" 256 236  # Beenden
wait_exit 20 || fail "the program ended with status $?"
echo "PASS $test_name"
