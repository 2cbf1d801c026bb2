#!/bin/sh
# Installs the Debian packages Vandrel needs to build, test and run, if any are missing.
# Says what it installs first; without root (and without sudo) it prints the command to run.
set -e
# file: CPack's Debian package generator; xvfb, x11-utils, x11-apps: the tests that need an
# X server (Xvfb, xwininfo, xwd);
# librsvg2-common: draws GTK's check boxes in the settings dialog; libwayland-dev,
# wayland-protocols: the Wayland saver and idle starter; sway, grim, wtype, foot,
# imagemagick: the tests under a headless Wayland compositor.
PACKAGES="build-essential cmake pkg-config file libsdl2-dev libsdl2-image-dev libjpeg-dev libx11-dev libxext-dev libgtk-3-dev
libglib2.0-dev librsvg2-common libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb x11-utils x11-apps
libwayland-dev wayland-protocols sway grim wtype foot imagemagick"
# The Windows build (make windows): the cross compiler, GoogleTest's sources, the
# installer maker, and wine with the tools its checks use.
if [ "${1:-}" = windows ]; then
    PACKAGES="$PACKAGES g++-mingw-w64-x86-64 googletest wine64 nsis xdotool"
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
command="apt-get install -y --no-install-recommends$missing"
echo "Vandrel needs these Debian packages:$missing"
echo "(on a fresh minimal Debian 12 about 390 packages with what they pull in, some 950 MB on disk; apt-get gives the exact figure)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Installing them needs root. As root, run:"
        echo "    apt-get update && $command"
        exit 1
    fi
    SUDO=sudo
fi
echo "Installing them with apt-get..."
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO $command
