#!/usr/bin/env bash
# The Debian source package, as a packager builds it from a clean checkout of
# the sources (tracked files with their edits, nothing else): dpkg-buildpackage
# makes the source and binary packages, lintian finds nothing to fix, and, run
# as root, autopkgtest runs the package's own tests against it installed on
# this machine, after which apt removes it without leaving a file behind.
# Usage: debian_package_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$(readlink -f "$1")
work=$(mktemp -d /tmp/kestrova-debian.XXXXXX)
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
  echo "FAIL (debian_package_test): $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}
tree="$work/kestrova-$upstream"

echo "== the sources, as a clean checkout has them"
# A commit of the working tree's tracked files, or HEAD when nothing is edited.
snapshot=$(git -C "$source_dir" stash create)
mkdir "$tree"
git -C "$source_dir" archive "${snapshot:-HEAD}" | tar -x -C "$tree"
# The upstream tarball is those sources without the packaging.
git -C "$source_dir" archive --format=tar --prefix="kestrova-$upstream/" "${snapshot:-HEAD}" \
  -- . ':!debian' | gzip -n >"$work/kestrova_$upstream.orig.tar.gz"

echo "== dpkg-buildpackage"
(cd "$tree" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
  fail "dpkg-buildpackage failed: $(tail -n 30 "$work/build.log")"
changes="$work/kestrova_${version}_$(dpkg --print-architecture).changes"
deb="$work/kestrova_${version}_$(dpkg --print-architecture).deb"
[ -f "$changes" ] && [ -f "$deb" ] && [ -f "$work/kestrova_$version.dsc" ] ||
  fail "the build made no source and binary package: $(ls "$work")"

# What the upstream install puts down, plus Debian's own documents.
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
want=$(LC_ALL=C sort <<FILES
./usr/bin/kestrova
./usr/lib/$multiarch/kestrova/kestrova-accessibility.so
./usr/share/applications/io.github.kestrova.kestrova.desktop
./usr/share/doc/kestrova/changelog.Debian.gz
./usr/share/doc/kestrova/copyright
./usr/share/doc/kestrova/kestrova-guide.txt
./usr/share/icons/hicolor/128x128/apps/kestrova.png
./usr/share/icons/hicolor/16x16/apps/kestrova.png
./usr/share/icons/hicolor/22x22/apps/kestrova.png
./usr/share/icons/hicolor/24x24/apps/kestrova.png
./usr/share/icons/hicolor/256x256/apps/kestrova.png
./usr/share/icons/hicolor/32x32/apps/kestrova.png
./usr/share/icons/hicolor/48x48/apps/kestrova.png
./usr/share/icons/hicolor/64x64/apps/kestrova.png
./usr/share/icons/hicolor/scalable/apps/kestrova.svg
./usr/share/locale/de/LC_MESSAGES/kestrova.mo
./usr/share/locale/es/LC_MESSAGES/kestrova.mo
./usr/share/locale/fr/LC_MESSAGES/kestrova.mo
./usr/share/man/man1/kestrova.1.gz
./usr/share/metainfo/io.github.kestrova.kestrova.metainfo.xml
FILES
)
[ "$packaged" = "$want" ] || fail "the package holds other files than expected:
$(diff <(echo "$want") <(echo "$packaged"))"
dpkg-deb -f "$deb" Depends | grep -q 'xdg-utils' || fail "the package does not depend on xdg-utils"
# Hardened: a position-independent program, its relocations read-only at once.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/kestrova >"$work/kestrova.bin"
readelf -d "$work/kestrova.bin" | grep -Eq 'FLAGS_1\).*NOW.*PIE' || fail "the program is not linked with bindnow and PIE"
! grep -aqF "$work" "$work/kestrova.bin" || fail "the program holds the build folder's path"
# Named once: the changelog's signer is the package's maintainer.
signer=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Maintainer)
[ "$signer" = "$(dpkg-deb -f "$deb" Maintainer)" ] ||
  fail "the changelog is signed by [$signer], the package is maintained by [$(dpkg-deb -f "$deb" Maintainer)]"

echo "== lintian --pedantic"
# A package built from the project's own sources closes no Debian bug asking
# for it (an "intent to package"): one is filed when it is first uploaded.
lintian --pedantic --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  "$changes" >"$work/lintian.out" 2>&1 || fail "lintian: $(grep -v '^running with root privileges' "$work/lintian.out" || true)"
grep -v '^running with root privileges' "$work/lintian.out" || true

if [ "$(id -u)" -ne 0 ]; then
  echo "PASS debian_package_test (not root: autopkgtest and apt remove not tried)"
  exit 0
fi
if dpkg-query -W -f='${Status}' kestrova 2>/dev/null | grep -q "ok installed"; then
  echo "PASS debian_package_test (kestrova is installed on this machine: autopkgtest not tried)"
  exit 0
fi

echo "== autopkgtest on this machine, then apt remove"
# Where the package puts files; nothing may be left or added there.
places=(/usr/bin /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor
  /usr/share/man/man1 /usr/share/doc /usr/share/locale/de/LC_MESSAGES
  /usr/share/locale/es/LC_MESSAGES /usr/share/locale/fr/LC_MESSAGES)
# The desktop's own indexes, which its triggers may rebuild, are no files of ours.
list_places() {
  find "${places[@]}" 2>/dev/null | grep -Ev '/(icon-theme|mimeinfo)\.cache$' | LC_ALL=C sort
}
list_places >"$work/before"
installed_by_test=1
apt_options=(-y -qq -o DPkg::Lock::Timeout=300)
# Installed first from the file, so autopkgtest finds everything it needs on
# this machine and never asks a mirror for package lists.
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >"$work/apt.out" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.out")"
autopkgtest --no-built-binaries --output-dir "$work/autopkgtest" "$tree/" -- null \
  >"$work/autopkgtest.log" 2>&1 || fail "autopkgtest: $(tail -n 40 "$work/autopkgtest.log")"
! grep -E '^(Get|Hit):[0-9]+ (https?|ftp):' "$work/autopkgtest.log" ||
  fail "autopkgtest fetched from the network"
[ "$(grep -cE '^(version|stats|display) +PASS' "$work/autopkgtest/summary")" -eq 3 ] ||
  fail "autopkgtest did not pass its three tests: $(cat "$work/autopkgtest/summary")"
cat "$work/autopkgtest/summary"
DEBIAN_FRONTEND=noninteractive apt-get remove "${apt_options[@]}" kestrova >"$work/apt.out" 2>&1 ||
  fail "apt-get remove failed: $(cat "$work/apt.out")"
installed_by_test=0
list_places >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "apt remove left files behind or took others:
$(cat "$work/left")"
echo "PASS debian_package_test"
