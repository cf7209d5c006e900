#!/bin/bash
# Installs the game as a user would get it and checks the result: first with
# `cmake --install` under a scratch prefix, then as a .deb built by CPack on
# this machine, whose installed program must bring its window up, and whose
# terminal edition must play a road through a pipe. Every program either
# installs is held to Debian's hardening (check_hardening.sh).
#
# usage: packaging/check_install.sh BUILD_DIR   (as root; Debian)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb_pid=
bus_pid=
cleanup() {
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

app_id=org.quellmark.Quellmark
installed_files=(
    bin/quellmark
    bin/quellmark-text
    share/man/man6/quellmark-text.6
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/16x16/apps/quellmark.png
    share/icons/hicolor/24x24/apps/quellmark.png
    share/icons/hicolor/32x32/apps/quellmark.png
    share/icons/hicolor/48x48/apps/quellmark.png
    share/icons/hicolor/256x256/apps/quellmark.png
    share/icons/hicolor/scalable/apps/quellmark.svg
    share/doc/quellmark/copyright
)
# The terminal edition plays a dead end and a choice that leads on, through
# a pipe, with exit code 0, and answers --version with the project's version.
check_text_edition() {
    local out
    out=$(printf '3\n\n2\n' | LC_ALL=C.UTF-8 "$1") ||
        { echo "$1 failed on a road through a pipe" >&2; exit 1; }
    grep -q 'Квортан' <<<"$out" && grep -q 'Вася' <<<"$out" ||
        { echo "$1 did not show the story and its message box" >&2; exit 1; }
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    "$1" --version | grep -qx "quellmark-text (Quellmark) $version" ||
        { echo "$1 --version does not give the project's version" >&2; exit 1; }
}
# The copyright file names the game's makers and carries the font's notice.
check_copyright() {
    grep -qx 'Copyright: Quellmark developers' "$1" &&
        grep -qx 'Files: resources/fonts/DejaVuSansMono.ttf' "$1" &&
        grep -q 'Bitstream Vera is a trademark of Bitstream, Inc.' "$1" &&
        grep -q 'The above copyright and trademark notices and this permission notice shall' "$1" ||
        { echo "$1 lacks the game's copyright or the font's notice" >&2; exit 1; }
}

echo "== cmake --install under a scratch prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in "${installed_files[@]}"; do
    [[ -f $work/prefix/$file ]] || { echo "missing after install: $file" >&2; exit 1; }
done
for program in quellmark quellmark-text; do
    [[ -x $work/prefix/bin/$program ]] || { echo "bin/$program is not executable" >&2; exit 1; }
done
check_copyright "$work/prefix/share/doc/quellmark/copyright"
check_text_edition "$work/prefix/bin/quellmark-text"

echo "== the installed programs are hardened"
bash "$here/check_hardening.sh" "$work/prefix"

echo "== the desktop entry and the metainfo"
desktop-file-validate "$work/prefix/share/applications/$app_id.desktop"
grep -qx 'Name=Квортан' "$work/prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$app_id.metainfo.xml"

echo "== the .deb"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/quellmark_*.deb)
dpkg-deb --field "$deb" Depends | tee "$work/depends"
grep -q 'libqt6widgets6' "$work/depends" || { echo "the .deb does not depend on Qt Widgets" >&2; exit 1; }
echo "== the .deb's programs are hardened"
# As packed: CPack strips them, which must leave all of it readable.
dpkg-deb -x "$deb" "$work/deb-root"
bash "$here/check_hardening.sh" "$work/deb-root"
apt-get install -y "$deb" >/dev/null
for file in "${installed_files[@]}"; do
    [[ -f /usr/$file ]] || { echo "missing after the .deb: /usr/$file" >&2; exit 1; }
done
check_copyright /usr/share/doc/quellmark/copyright
check_text_edition /usr/bin/quellmark-text

echo "== the installed game starts"
# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
xdpyinfo >/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
# A session bus of its own, as a desktop gives it: without one the game's
# D-Bus library would start one itself where dbus-x11 is installed, and
# that bus would outlive this check.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    --print-address=3 3>"$work/bus-address" >/dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 100); do [[ -s $work/bus-address ]] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
XDG_RUNTIME_DIR=$work /usr/bin/quellmark &
game=$!
window=$(timeout 30 xdotool search --sync --name '^Quellmark$' | head -n1)
[[ -n $window ]] || { echo "the installed game showed no window" >&2; exit 1; }
xprop -id "$window" WM_CLASS | grep -q '"quellmark"' || { echo "unexpected window class" >&2; exit 1; }
# Read xprop's whole answer before searching it: `grep -q` would stop at the
# first match, xprop would die writing the rest of the icons' pixels, and
# with pipefail the check would fail although the icon is there.
xprop -id "$window" _NET_WM_ICON >"$work/icon"
grep -q 'Icon (16 x 16)' "$work/icon" || { echo "the window has no icon" >&2; exit 1; }
kill "$game"
wait "$game" 2>/dev/null || true

apt-get remove -y quellmark >/dev/null
echo "check_install: installed, validated, started and removed"
