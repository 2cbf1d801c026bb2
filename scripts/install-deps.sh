#!/bin/sh
# Installs the Debian packages Vandrel needs to build, test and run, if any are missing.
set -e
PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libx11-dev libgtk-3-dev libglib2.0-dev
libgtest-dev libgmock-dev libbenchmark-dev python3"
# The Windows build (make windows): the cross compiler, the installer maker, and wine
# with a display server and its tools for the tests.
if [ "${1:-}" = windows ]; then
    PACKAGES="$PACKAGES g++-mingw-w64-x86-64 googletest wine64 nsis zip xvfb xdotool imagemagick"
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
