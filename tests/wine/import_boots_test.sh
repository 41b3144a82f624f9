# Kestrova.exe --import-boots under Wine, as a user would run it: Wine's
# System event log holds no boots, so it says it found none, exits 0 and
# writes no log. Run by scripts/wine-tests with the build folder as $1 and
# the Wine loader as $WINE, in that script's Wine prefix.
set -euo pipefail
build=$1
exe="$build/src/Kestrova.exe"
if [ ! -f "$exe" ]; then
  echo "SKIP: $exe is not built"
  exit 0
fi

work=$(mktemp -d "/tmp/kestrova-wine-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/Kestrova.exe"
fail() {
  echo "FAIL (import_boots_test): $*" >&2
  exit 1
}

run() {
  local status=0
  timeout --kill-after=10 120 "$WINE" "$work/Kestrova.exe" "$@" >"$work/out" 2>"$work/err" \
    </dev/null || status=$?
  # Wine's own messages aside, the program's lines end in CR LF on Windows.
  tr -d '\r' <"$work/out" >"$work/out.text"
  return "$status"
}

for arguments in "--import-boots" "--import-boots --dry-run"; do
  status=0
  # shellcheck disable=SC2086  # the arguments split as a user typed them
  run $arguments || status=$?
  [ "$status" -eq 0 ] || fail "$arguments ended with status $status: $(cat "$work/err")"
  grep -qx 'No past boots to add: the System event log holds no boots\.' "$work/out.text" ||
    fail "$arguments said: $(cat "$work/out.text")"
  [ ! -e "$work/Kestrova.log" ] || fail "$arguments wrote a log"
done

status=0
run --import-boots --journal-directory 'C:\' || status=$?
[ "$status" -eq 2 ] || fail "--journal-directory on Windows ended with status $status"
echo "PASS import_boots_test"
