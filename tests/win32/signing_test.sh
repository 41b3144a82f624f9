#!/usr/bin/env bash
# The Windows files as a signed release makes them: a build configured with a
# throw-away code-signing certificate signs the program (as the zip holds
# it), the installer and the uninstaller the installer writes, each with a
# signature that chains to the certificate's authority. The uninstaller is
# read from a silent install in a private Wine prefix.
# Usage: tests/win32/signing_test.sh SOURCE_DIR BUILD_DIR
#   BUILD_DIR: a Windows x86_64 build folder this test configures and fills.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
build=$2
fail() { echo "FAIL (signing_test): $*" >&2; exit 1; }
work=$(mktemp -d)
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX="$work/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
stop() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT

# A certificate authority and a code-signing certificate it issued.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kestrova test authority" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Kestrova test signer" \
  -keyout "$work/signer.key" -out "$work/signer.csr" 2>/dev/null
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n' >"$work/signer.ext"
openssl x509 -req -in "$work/signer.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
  -CAcreateserial -days 1 -extfile "$work/signer.ext" -out "$work/signer.pem" 2>/dev/null

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_TESTS=OFF \
  -DKESTROVA_SIGN_CERT="$work/signer.pem" -DKESTROVA_SIGN_KEY="$work/signer.key" >"$work/configure.out" ||
  fail "configure failed: $(cat "$work/configure.out")"
grep -q "Windows files are signed" "$work/configure.out" || fail "the configure step does not say it signs"
cmake --build "$build" --target kestrova_windows_package >"$work/build.out" 2>&1 ||
  fail "the build failed: $(tail -n 30 "$work/build.out")"

verify() {
  osslsigncode verify -CAfile "$work/ca.pem" -in "$1" >"$work/verify.out" 2>&1 ||
    fail "$2 is not signed by the test certificate: $(cat "$work/verify.out")"
  grep -q "Kestrova test signer" "$work/verify.out" || fail "$2 names another signer"
}

zips=("$build"/package/Kestrova-*-win64.zip)
setups=("$build"/package/Kestrova-*-win64-setup.exe)
[ -f "${zips[0]}" ] || fail "no zip in $build/package"
[ -f "${setups[0]}" ] || fail "no installer in $build/package"
unzip -q "${zips[0]}" Kestrova/Kestrova.exe -d "$work/zip"
verify "$work/zip/Kestrova/Kestrova.exe" "the zip's program"
verify "${setups[0]}" "the installer"

"$wine" "${setups[0]}" /S "/D=C:\\Kestrova" >"$work/setup.out" 2>&1 ||
  fail "the silent install failed: $(cat "$work/setup.out")"
"$wineserver" -w
installed="$WINEPREFIX/drive_c/Kestrova"
verify "$installed/Uninstall.exe" "the installed uninstaller"
verify "$installed/Kestrova.exe" "the installed program"
echo "PASS (signing_test)"
