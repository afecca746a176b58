#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary root as dpkg would install it, and
# runs the installed game there on a short script: it must find its data beside itself, not in the source tree.
#   install_and_run.sh BUILD_DIR SCRIPT
set -euo pipefail
build=$1
script=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.txt") || { cat "$tmp/cpack.txt"; fail "cpack"; }
deb=$(ls "$tmp"/out/showroom_*.deb)
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-deb -x "$deb" "$tmp/root"

usr="$tmp/root/usr"
for f in bin/showroom share/applications/showroom.desktop share/icons/hicolor/48x48/apps/showroom.png \
    share/icons/hicolor/256x256/apps/showroom.png share/showroom/assets/scenes/build.json \
    share/doc/showroom/copyright; do
    [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
grep -q '^Exec=showroom$' "$usr/share/applications/showroom.desktop" || fail "the desktop entry does not start showroom"

env -u SHOWROOM_ASSETS "$usr/bin/showroom" --version | grep -Eq '^showroom [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "--version"
env -u SHOWROOM_ASSETS SHOWROOM_LOG=warn "$usr/bin/showroom" --headless --scene Sandbox --data-dir "$tmp/data" \
    --seed 7 --script "$script" >"$tmp/stdout.txt" 2>"$tmp/stderr.txt" || {
    cat "$tmp/stderr.txt"
    fail "the installed game failed"
}
grep -q '"SandboxVisits":1' "$tmp/stdout.txt" || fail "the script did not play: $(cat "$tmp/stdout.txt")"
[ ! -s "$tmp/stderr.txt" ] || fail "the installed game printed on stderr: $(cat "$tmp/stderr.txt")"
grep -q "assets: $usr/share/showroom/assets" "$tmp/data/showroom.log" ||
    fail "the installed game did not read its own data (see $(grep assets: "$tmp/data/showroom.log" || true))"
echo "package installs and runs"
