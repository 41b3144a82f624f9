#!/usr/bin/env bash
# The package managers' manifests: those a Windows build writes name its
# version, the files' addresses under the release address and the SHA-256
# sums of the files it just built, and pass the schemas kept in the
# repository; the generator covers both processors at once and takes the
# release address given to it.
# Usage: tests/win32/manifests_test.sh BUILD_DIR   (a built Windows x86_64 folder)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
fail() { echo "FAIL (manifests_test): $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
schemas="$root/data/windows/manifests/schemas"
validate() { "$root/tests/win32/validate_manifests.py" "$schemas" "$@"; }

# Compares the manifests in $1 with what they should say: version $2, files
# at address $3 with the sums of the files in folder $4, for the processors
# listed in $5 (winget:scoop pairs such as x64:64bit).
check() {
  /usr/bin/python3 - "$@" <<'PY' || exit 1
import hashlib, json, pathlib, sys, yaml
out, version, url, files, arches = sys.argv[1:]
out, files = pathlib.Path(out), pathlib.Path(files)
def fail(text):
    print("FAIL (manifests_test): " + text, file=sys.stderr)
    sys.exit(1)
def sha(name):
    return hashlib.sha256((files / name).read_bytes()).hexdigest()
winget = {p.name: yaml.safe_load(p.read_text()) for p in (out / "winget").iterdir()}
scoop = json.loads((out / "scoop" / "kestrova.json").read_text())
for name, data in winget.items():
    if data["PackageVersion"] != version:
        fail("%s names version %r" % (name, data["PackageVersion"]))
installer = winget["Kestrova.Kestrova.installer.yaml"]
if installer["InstallerType"] != "nullsoft" or installer["InstallerSwitches"]["Silent"] != "/S":
    fail("the installer is not a silent nullsoft one: %r" % installer)
if scoop["version"] != version:
    fail("the Scoop manifest names version %r" % scoop["version"])
seen = {i["Architecture"]: i for i in installer["Installers"]}
for pair in arches.split():
    winget_arch, scoop_arch = pair.split(":")
    bits = "win64" if scoop_arch == "64bit" else "win32"
    setup = "Kestrova-%s-%s-setup.exe" % (version, bits)
    zip_name = "Kestrova-%s-%s.zip" % (version, bits)
    entry = seen.pop(winget_arch, None)
    if entry is None:
        fail("no %s installer in %r" % (winget_arch, installer["Installers"]))
    if entry["InstallerUrl"] != url + setup:
        fail("the %s installer is at %s" % (winget_arch, entry["InstallerUrl"]))
    if entry["InstallerSha256"] != sha(setup).upper():
        fail("the %s installer's sum is not that of %s" % (winget_arch, setup))
    portable = scoop["architecture"].pop(scoop_arch, None)
    if portable is None:
        fail("no %s zip in the Scoop manifest" % scoop_arch)
    if portable != {"url": url + zip_name, "hash": sha(zip_name)}:
        fail("the %s zip is given as %r" % (scoop_arch, portable))
if seen or scoop["architecture"]:
    fail("more processors than built: %r %r" % (seen, scoop["architecture"]))
PY
}

echo "-- the build's own manifests"
manifests="$build/package/manifests"
[ -d "$manifests/winget" ] && [ -f "$manifests/scoop/kestrova.json" ] || fail "no manifests in $manifests"
validate "$manifests"/winget/*.yaml "$manifests"/scoop/kestrova.json || fail "the build's manifests do not pass the schemas"
version=$(sed -n 's/^project(Kestrova VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
check "$manifests" "$version" "https://example.org/kestrova/releases/$version/" "$build/package" "x64:64bit"

echo "-- both processors, another version and address"
mkdir "$work/files"
for name in Kestrova-2.0-win32-setup.exe Kestrova-2.0-win64-setup.exe Kestrova-2.0-win32.zip Kestrova-2.0-win64.zip; do
  echo "$name" >"$work/files/$name"
done
"$root/scripts/make-manifests" --out "$work/out" --version 2.0 --url 'https://downloads.invalid/k/v{version}/' \
  --publisher "The Kestrova developers" --copyright "Copyright (c) 2026 the Kestrova developers" \
  "$work"/files/* || fail "the generator failed"
validate "$work"/out/winget/*.yaml "$work/out/scoop/kestrova.json" || fail "the two-processor manifests do not pass the schemas"
# 2.0 stays the text "2.0", not the number 2.
check "$work/out" 2.0 "https://downloads.invalid/k/v2.0/" "$work/files" "x64:64bit x86:32bit"

echo "-- what the generator and the schemas refuse"
for url in "https://downloads.invalid/k" "ftp://downloads.invalid/k/" "downloads.invalid/k/"; do
  if "$root/scripts/make-manifests" --out "$work/bad" --version 2.0 --url "$url" --publisher P \
    --copyright C "$work/files/Kestrova-2.0-win64.zip" 2>/dev/null; then
    fail "the release address $url was taken"
  fi
done
sed 's/^\(  InstallerSha256: \).*/\1not-a-sum/' "$work/out/winget/Kestrova.Kestrova.installer.yaml" >"$work/bad.installer.yaml"
/usr/bin/python3 -c 'import json, sys
m = json.load(open(sys.argv[1]))
m["architecture"]["64bit"]["hash"] = "not-a-sum"
json.dump(m, open(sys.argv[2], "w"))' "$work/out/scoop/kestrova.json" "$work/bad.json"
for bad in "$work/bad.installer.yaml" "$work/bad.json"; do
  if validate "$bad" >/dev/null; then fail "$(basename "$bad") passed the schemas"; fi
done
echo "PASS (manifests_test)"
