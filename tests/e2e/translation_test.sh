# The program in the user's language, from the catalogues installed beside
# it: the command line's texts, the windows' titles and captions; English,
# word for word, without a language; --json the same in every language.
source "$(dirname "$0")/lib.sh"

# The catalogues where an installation keeps them, relative to the program.
mkdir -p "$work/share"
cp -r "$(dirname "$program_source")/../share/locale" "$work/share/" ||
  fail "the build holds no compiled catalogues"

# The program with only LANGUAGE choosing, under the C library's UTF-8 locale.
run_in() {
  local language=$1
  shift
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 ${language:+LANGUAGE=$language} \
    "$program" "$@"
}

widest_line() {
  python3 -c 'import sys; print(max(len(l) for l in sys.stdin.read().splitlines()))'
}

write_two_past_sessions

run_in "" --help >"$work/help-en" || fail "--help failed"
[ "$(head -n1 "$work/help-en")" = "Usage: kestrova [/i]" ] ||
  fail "the English help begins $(head -n1 "$work/help-en")"
# The report's words and form; its figures move with the clock (the whole
# log's age in days, today's seconds).
json_words() {
  run_in "$1" --stats --json | sed -E 's/[0-9][0-9.e+-]*/N/g'
}
json_words "" >"$work/stats-en.json" || fail "--stats --json failed"
run_in "" --stats >"$work/stats-en" || fail "--stats failed"
for case in "de|Aufruf: kestrova [/i]|Sitzungen: 2" "fr|Usage : kestrova [/i]|Sessions : 2" \
  "es|Uso: kestrova [/i]|Sesiones: 2"; do
  IFS='|' read -r language usage sessions <<<"$case"
  run_in "$language" --help >"$work/help-$language" || fail "--help failed in $language"
  [ "$(head -n1 "$work/help-$language")" = "$usage" ] ||
    fail "the $language help begins $(head -n1 "$work/help-$language")"
  # The help fits a terminal of 80 columns in every language.
  [ "$(widest_line <"$work/help-$language")" -le 80 ] ||
    fail "a line of the $language help is wider than 80 characters"
  run_in "$language" --stats >"$work/stats-$language" || fail "--stats failed in $language"
  grep -qF "  $sessions" "$work/stats-$language" ||
    fail "--stats in $language says: $(cat "$work/stats-$language")"
  # The table for people keeps its columns, counted in characters (a
  # translation's letters may take two bytes): the heads' and the rows'
  # right-aligned times and counts end together.
  run_in "$language" --boots >"$work/boots-$language" || fail "--boots failed in $language"
  python3 - "$work/boots-$language" <<'PYTHON' || fail "the --boots table is out of line in $language"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
sys.exit(any(line[end - 1] == " " or line[end] != " " for line in lines[:2]
             for end in (35, 42, 49, 56)))
PYTHON
  # What scripts read stays as it is.
  json_words "$language" | cmp -s - "$work/stats-en.json" ||
    fail "--stats --json differs in $language"
  run_in "$language" --bogus 2>"$work/mistake-$language" && fail "--bogus was taken in $language"
  ! cmp -s "$work/mistake-$language" <(run_in "" --bogus 2>&1) ||
    fail "the mistake is said in English in $language"
done
# A language without a catalogue, and English itself, are the English texts.
for language in en it; do
  run_in "$language" --help | cmp -s - "$work/help-en" || fail "--help differs with LANGUAGE=$language"
done

# The windows in German: titles and captions.
start_x
LANGUAGE=de start_program
wait_main_window
click_in "$main" 20 8 3
# The title as window managers show it (UTF-8); xdotool searches the old
# Latin-1 name too, which holds the dash's bytes otherwise.
net_wm_name() {
  xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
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
screenshot statistics-de "$stats"
click_in "$stats" 60 276  # Anpassen...
wait_until 5 bash -c "xwininfo -id $stats | grep -q 'Width: 306'" ||
  fail "Anpassen did not widen the window"
sleep 0.3
screenshot statistics-configure-de "$stats"
click_in "$stats" 148 276  # OK
wait_window_gone "Kestrova .* Statistik"
click_in "$options" 256 236  # Beenden
wait_exit 10 || fail "the program ended with status $?"
echo "PASS $test_name"
