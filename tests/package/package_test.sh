#!/usr/bin/env bash
# The program as it is installed: `cmake --install` into a prefix (one with a
# blank in its name), checked as the desktop and software centres check it;
# the releases its metainfo lists, made from a changelog; and the switches
# that need no display. (The Debian package: debian_package_test.sh.)
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$(readlink -f "$1")
work=$(mktemp -d /tmp/kestrova-package.XXXXXX)
chmod 755 "$work"
cleanup() {
  local status=$?
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for inspection: $work" >&2; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL (package_test): $*" >&2
  exit 1
}

# Everything the install puts down, relative to the prefix.
expected_files=(
  bin/kestrova
  lib/kestrova/kestrova-accessibility.so
  share/applications/io.github.kestrova.kestrova.desktop
  share/doc/kestrova/LICENSE
  share/doc/kestrova/kestrova-guide.txt
  share/icons/hicolor/128x128/apps/kestrova.png
  share/icons/hicolor/16x16/apps/kestrova.png
  share/icons/hicolor/22x22/apps/kestrova.png
  share/icons/hicolor/24x24/apps/kestrova.png
  share/icons/hicolor/256x256/apps/kestrova.png
  share/icons/hicolor/32x32/apps/kestrova.png
  share/icons/hicolor/48x48/apps/kestrova.png
  share/icons/hicolor/64x64/apps/kestrova.png
  share/icons/hicolor/scalable/apps/kestrova.svg
  share/locale/de/LC_MESSAGES/kestrova.mo
  share/locale/es/LC_MESSAGES/kestrova.mo
  share/locale/fr/LC_MESSAGES/kestrova.mo
  share/man/man1/kestrova.1
  share/metainfo/io.github.kestrova.kestrova.metainfo.xml
)

echo "== cmake --install into a prefix"
prefix="$work/pre fix"
cmake --install "$build" --prefix "$prefix" >/dev/null
got=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got"))"
program="$prefix/bin/kestrova"
[ -x "$program" ] || fail "the program is not executable"

desktop="$prefix/share/applications/io.github.kestrova.kestrova.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
for line in Exec=kestrova Icon=kestrova Type=Application; do
  grep -qx "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -Eq '^Categories=(.*;)?System;' "$desktop" || fail "the desktop entry is no system utility"
metainfo="$prefix/share/metainfo/io.github.kestrova.kestrova.metainfo.xml"
# Software centres show what passes the strictest check: not even a note.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.out" 2>&1 ||
  fail "appstreamcli rejects the metainfo: $(cat "$work/appstream.out")"
! grep -Eq '^[EWIP]: ' "$work/appstream.out" ||
  fail "appstreamcli has notes on the metainfo: $(cat "$work/appstream.out")"
# The screenshots are the docs/ images, at the build's web folder for them.
shot_url=$(sed -n 's/^KESTROVA_SCREENSHOT_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
source_dir=$(sed -n 's/^Kestrova_SOURCE_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
images=$(grep -o '<image [^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
[ -n "$images" ] || fail "the metainfo shows no screenshots"
for image in $images; do
  [[ "$image" == "$shot_url"* ]] || fail "the screenshot $image is not under $shot_url"
  [ -f "$source_dir/docs/${image#"$shot_url"}" ] || fail "the screenshot $image is no docs/ image"
done
# The newest release is this version, dated by its changelog entry.
newest=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date)
grep -q "<release version=\"1.4.2\" date=\"$(date -u -d "$newest" +%F)\">" "$metainfo" ||
  fail "the metainfo's releases lack 1.4.2 of $newest: $(grep '<release ' "$metainfo")"

echo "== the releases made from a changelog"
# Two upstream versions, the newer packaged twice (dated by its first
# package), a note over two lines, a character XML escapes, a one-digit day.
cat >"$work/changelog" <<'LOG'
kestrova (2.0-2) unstable; urgency=medium

  * Rebuilt.

 -- A Packager <a@packager.test>  Mon, 01 Mar 2027 10:00:00 +0000

kestrova (2.0-1) unstable; urgency=medium

  * Statistics & a chart of
    each day.
  * Larger sizes.

 -- A Packager <a@packager.test>  Fri,  5 Feb 2027 09:30:00 +0100

kestrova (1.9.1-1) unstable; urgency=low

  * First package.

 -- A Packager <a@packager.test>  Tue, 30 Nov 2026 23:00:00 +0000
LOG
cat >"$work/releases.cmake" <<CMAKE
cmake_minimum_required(VERSION 3.25)
include("$source_dir/cmake/metainfo.cmake")
kestrova_releases("$work/changelog" xml)
file(WRITE "$work/releases.xml" "\${xml}")
CMAKE
cmake -P "$work/releases.cmake" || fail "the releases of a changelog could not be made"
cat >"$work/releases.want" <<'XML'
    <release version="2.0" date="2027-02-05">
      <description>
        <p>Statistics &amp; a chart of each day.</p>
        <p>Larger sizes.</p>
      </description>
    </release>
    <release version="1.9.1" date="2026-11-30">
      <description>
        <p>First package.</p>
      </description>
    </release>
XML
diff "$work/releases.want" "$work/releases.xml" >"$work/releases.diff" ||
  fail "the releases made from a changelog: $(cat "$work/releases.diff")"

for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/kestrova.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}px icon has the wrong size"
done

warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/kestrova.1" 2>&1)
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
page=$(groff -man -Tascii "$prefix/share/man/man1/kestrova.1" 2>/dev/null | sed "s/.\x08//g")
for switch in --autostart --import-boots --journal-directory --dry-run --stats --boots --json --csv \
  --log; do
  [[ "$page" == *"$switch"* ]] || fail "the manual page does not describe $switch"
done

# The guide the link opens when the build names no web page: the README's
# user parts as plain text, for this system.
guide="$prefix/share/doc/kestrova/kestrova-guide.txt"
[ "$(head -n1 "$guide")" = "Kestrova 1.4.2 user guide" ] || fail "the guide's first line: $(head -n1 "$guide")"
for heading in '## Using it' '### Command line' '## The files it keeps' '### Reading the log' \
  '### Awake, asleep, and how each boot ended'; do
  grep -qxF "$heading" "$guide" || fail "the guide lacks \"$heading\""
done
! grep -En '^(```|!\[|<!--|### Installing on Windows|## Test$)' "$guide" ||
  fail "the guide holds markup, building notes or another system's part"

echo "== switches that need no display"
home="$work/home"
mkdir -p "$home"
# Runs the installed program with no display and a private home.
run() { env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$@"; }
[ "$(run "$program" --version)" = "Kestrova 1.4.2" ] || fail "--version printed $(run "$program" --version)"
[[ "$(run "$program" --help)" == *"--autostart on|off"* ]] || fail "--help does not show --autostart"
# The installed copy finds its catalogues under its own prefix.
[ "$(LANGUAGE=de run "$program" --help | head -n1)" = "Aufruf: kestrova [/i]" ] ||
  fail "the installed copy's help in German begins $(LANGUAGE=de run "$program" --help | head -n1)"
status=0
run "$program" --no-such-switch >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/out" ] && grep -q '^Usage:' "$work/err" ||
  fail "an unknown switch gave status $status, out '$(cat "$work/out")'"
status=0
run "$program" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] && [ "$(wc -l <"$work/err")" -eq 1 ] ||
  fail "without a display: status $status, error output '$(cat "$work/err")'"
[ -z "$(find "$home" -mindepth 1)" ] || fail "the program left files in the home: $(find "$home")"
[[ "$(run "$program" --stats --json)" == *'"uptime_per_day": ['* ]] ||
  fail "--stats --json without a display printed $(run "$program" --stats --json)"

echo "== --autostart with a blank in the program's path"
entry="$home/.config/autostart/kestrova.desktop"
run "$program" --autostart on >/dev/null || fail "--autostart on failed"
[ -f "$entry" ] || fail "--autostart on wrote no $entry"
grep -qx "Exec=\"$program\"" "$entry" || fail "the autostart entry's Exec: $(grep ^Exec "$entry")"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the autostart entry"
run "$program" --autostart off >/dev/null || fail "--autostart off failed"
[ ! -e "$entry" ] || fail "--autostart off left $entry"
run "$program" --autostart off >/dev/null || fail "--autostart off without an entry failed"

echo "PASS package_test"
