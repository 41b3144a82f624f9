#!/usr/bin/env bash
# The program as it is installed: `cmake --install` into a prefix (one with a
# blank in its name), checked as the desktop and Debian check it; the
# switches that need no display; the .deb that CPack builds, checked by
# lintian; and, run as root, that package installed with apt, started, and
# removed again without leaving a file behind.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$(readlink -f "$1")
work=$(mktemp -d /tmp/kestrova-package.XXXXXX)
chmod 755 "$work"
installed_by_test=0
cleanup() {
  local status=$?
  if [ "$installed_by_test" -eq 1 ]; then
    apt-get remove -y -qq kestrova >/dev/null 2>&1 || true
  fi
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
  share/applications/io.github.kestrova.Kestrova.desktop
  share/doc/kestrova/changelog.Debian.gz
  share/doc/kestrova/copyright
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
  share/man/man1/kestrova.1.gz
  share/metainfo/io.github.kestrova.Kestrova.metainfo.xml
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

desktop="$prefix/share/applications/io.github.kestrova.Kestrova.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
for line in Exec=kestrova Icon=kestrova Type=Application; do
  grep -qx "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -Eq '^Categories=(.*;)?System;' "$desktop" || fail "the desktop entry is no system utility"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kestrova.Kestrova.metainfo.xml" \
  >"$work/appstream.out" 2>&1 || fail "appstreamcli rejects the metainfo: $(cat "$work/appstream.out")"

for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/kestrova.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}px icon has the wrong size"
done

warnings=$(zcat "$prefix/share/man/man1/kestrova.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
page=$(zcat "$prefix/share/man/man1/kestrova.1.gz" | groff -man -Tascii 2>/dev/null | sed "s/.\x08//g")
for switch in --autostart --import-boots --journal-directory --dry-run --stats --json --csv --log; do
  [[ "$page" == *"$switch"* ]] || fail "the manual page does not describe $switch"
done

# The guide the link opens when the build names no web page: the README's
# user parts as plain text, for this system.
guide="$prefix/share/doc/kestrova/kestrova-guide.txt"
[ "$(head -n1 "$guide")" = "Kestrova 1.4.2 user guide" ] || fail "the guide's first line: $(head -n1 "$guide")"
for heading in '## Using it' '### Command line' '## The files it keeps' '### Reading the log'; do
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

echo "== the Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.out" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.out")"
deb="$work/deb/kestrova_1.4.2-1_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$work/deb")"
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$packaged" = "$want" ] || fail "the package holds other files than the install:
$(diff <(echo "$want") <(echo "$packaged"))"
for field in 'Section: utils' 'Depends: .*xdg-utils' 'Depends: .*libx11-6' 'Description: .+' \
  'Maintainer: [^<>@]+ <[^<>@ ]+@[^<>@ ]+>$'; do
  dpkg-deb -f "$deb" | grep -Eq "^$field" || fail "the package's control lacks $field"
done
# No address the project does not own: a home page only when the build names one.
home_page=$(sed -n 's/^KESTROVA_HOME_PAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -z "$home_page" ]; then
  ! dpkg-deb -f "$deb" Homepage | grep -q . || fail "a Homepage with no page configured"
else
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$home_page" ] || fail "the Homepage is not $home_page"
fi
! dpkg-deb -f "$deb" | grep -Eqi '\.example\b|example\.(org|com|net)' || fail "the control names a placeholder address"
changelog_maintainer=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/kestrova/changelog.Debian.gz |
  zcat | sed -n 's/^ -- \(.*>\)  .*/\1/p')
[ "$changelog_maintainer" = "$(dpkg-deb -f "$deb" Maintainer)" ] ||
  fail "the changelog's maintainer [$changelog_maintainer] is not the package's"
# With no maintainer configured, the package names its builder by login on
# this machine: a real address, though not one lintian would accept for an
# upload (no public mail host; root when built as root).
local_tags=()
case "$(dpkg-deb -f "$deb" Maintainer)" in
  *"<$(id -un)@$(hostname -f 2>/dev/null || hostname)>")
    local_tags=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact)
    ;;
esac
lintian --fail-on error "${local_tags[@]}" "$deb" >"$work/lintian.out" 2>&1 ||
  fail "lintian finds errors: $(cat "$work/lintian.out")"
grep '^[EW]:' "$work/lintian.out" || true

if [ "$(id -u)" -ne 0 ]; then
  echo "PASS package_test (not root: apt install and remove not tried)"
  exit 0
fi
if dpkg-query -W -f='${Status}' kestrova 2>/dev/null | grep -q "ok installed"; then
  echo "PASS package_test (kestrova is installed on this machine: apt install not tried)"
  exit 0
fi

echo "== apt install, run, apt remove"
# Where the package puts files; nothing may be left or added there.
places=(/usr/bin /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor
  /usr/share/man/man1 /usr/share/doc)
# The desktop's own indexes, which its triggers may rebuild, are no files of ours.
snapshot() {
  find "${places[@]}" 2>/dev/null | grep -Ev '/(icon-theme|mimeinfo)\.cache$' | LC_ALL=C sort
}
snapshot >"$work/before"
apt_options=(-y -qq -o DPkg::Lock::Timeout=300)
installed_by_test=1
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >"$work/apt.out" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.out")"
for file in "${expected_files[@]}"; do
  [ -e "/usr/$file" ] || fail "apt installed no /usr/$file"
done
[ "$(command -v kestrova)" = /usr/bin/kestrova ] || fail "kestrova is not on the PATH"
[ "$(env -u DISPLAY kestrova --version)" = "Kestrova 1.4.2" ] || fail "the installed kestrova --version"
DEBIAN_FRONTEND=noninteractive apt-get remove "${apt_options[@]}" kestrova >"$work/apt.out" 2>&1 ||
  fail "apt-get remove failed: $(cat "$work/apt.out")"
installed_by_test=0
snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "apt remove left files behind or took others:
$(cat "$work/left")"
echo "PASS package_test"
