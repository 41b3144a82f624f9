#!/usr/bin/env bash
# The 32-bit release program as Explorer's properties show it: its version
# resource names the product, version and maker, its icon; the loader's
# view of it; and it is stripped and small.
# Usage: tests/win32/release_exe_test.sh build-win-i686
set -euo pipefail
exe="$1/src/Kestrova.exe"
fail() { echo "FAIL (release_exe_test): $*" >&2; exit 1; }
[ -f "$exe" ] || fail "no $exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The VERSIONINFO resource (type 16), its texts in UTF-16 as the system reads them.
wrestool -x --raw -t 16 "$exe" >"$work/version.res" || fail "no version resource"
mapfile -t texts < <(strings -el "$work/version.res")
value_of() {
  for i in "${!texts[@]}"; do
    if [ "${texts[$i]}" = "$1" ]; then echo "${texts[$((i + 1))]}"; return; fi
  done
}
[ "$(value_of ProductName)" = "Kestrova" ] || fail "ProductName is [$(value_of ProductName)]"
[ "$(value_of ProductVersion)" = "1.4.2" ] || fail "ProductVersion is [$(value_of ProductVersion)]"
[ "$(value_of FileVersion)" = "1.4.2" ] || fail "FileVersion is [$(value_of FileVersion)]"
# The numeric version (VS_FIXEDFILEINFO after its signature FEEF04BD): 1.4.2.0.
fixed=$(od -An -tx1 -v "$work/version.res" | tr -d ' \n' | grep -o 'bd04effe.\{40\}')
[ "${fixed:16:16}" = "0400010000000200" ] || fail "the file version is ${fixed:16:16}"
# The maker, as the file's properties name it.
[ "$(value_of CompanyName)" = "The Kestrova developers" ] || fail "CompanyName is [$(value_of CompanyName)]"
[ "$(value_of LegalCopyright)" = "Copyright (c) 2026 the Kestrova developers" ] ||
  fail "LegalCopyright is [$(value_of LegalCopyright)]"
# The icon in every size Explorer's views and the taskbar ask for, each a
# picture the tools can read back (the 256 one is stored as PNG).
wrestool -x -t 14 "$exe" >"$work/icon.ico" || fail "no icon"
for size in 16 24 32 48 256; do
  icotool -l "$work/icon.ico" | grep -q -- "--width=$size --height=$size" || fail "no $size x $size icon"
  icotool -x -w "$size" -h "$size" -o "$work/icon-$size.png" "$work/icon.ico" ||
    fail "the $size x $size icon does not read"
  [ "$(identify -format %wx%h "$work/icon-$size.png")" = "${size}x$size" ] ||
    fail "the $size x $size icon reads as $(identify -format %wx%h "$work/icon-$size.png")"
done
# A program for the graphical subsystem (2), not the console (3), that names
# Windows Vista (6.0), the oldest with every function it imports, as the
# oldest it runs on.
i686-w64-mingw32-objdump -p "$exe" >"$work/headers"
header() { awk -v name="$1" '$1 == name {print $2}' "$work/headers"; }
[ "$(header Subsystem)" = "00000002" ] || fail "subsystem $(header Subsystem)"
version="$(header MajorSubsystemVersion).$(header MinorSubsystemVersion)"
[ "$version" = "6.0" ] || fail "the subsystem version is $version, not 6.0"
version="$(header MajorOSystemVersion).$(header MinorOSystemVersion)"
[ "$version" = "6.0" ] || fail "the operating system version is $version, not 6.0"
# No link time in the header: the same sources give the same program
# whenever they are built, SOURCE_DATE_EPOCH or not.
# (The file header's TimeDateStamp: 8 bytes after the "PE" signature, whose
# place the DOS header gives at 0x3c.)
signature=$(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j $((signature + 8)) -N 4 "$exe" | tr -d ' ')
[ "$stamp" = 0 ] || fail "the header is dated $(date -u -d "@$stamp")"

# The build folder's program is the one that ships: already stripped.
i686-w64-mingw32-strip -o "$work/stripped.exe" "$exe"
size=$(stat -c %s "$exe")
echo "i686 Kestrova.exe: $size bytes"
# (Stripping again changes only the header's time stamp and checksum.)
[ "$(stat -c %s "$work/stripped.exe")" = "$size" ] || fail "the program is not stripped ($size bytes)"
i686-w64-mingw32-nm "$exe" 2>&1 | grep -q "no symbols" || fail "the program has symbols"
! i686-w64-mingw32-objdump -h "$exe" | grep -q '\.debug' || fail "the program has debug sections"
[ "$size" -le 1572864 ] || fail "it is $size bytes, over 1.5 MB"
echo "PASS release_exe_test"
