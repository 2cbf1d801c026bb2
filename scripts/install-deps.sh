#!/bin/sh
# Installs the Debian packages Vandrel needs to build, test and run, if any are missing.
set -e
PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libx11-dev libgtk-3-dev libglib2.0-dev
libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb
libwayland-dev wayland-protocols sway grim wtype foot imagemagick"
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
