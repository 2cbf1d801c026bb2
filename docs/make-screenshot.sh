#!/bin/sh
# Makes docs/screenshot.png, the picture at the top of the README, with the headless
# driver: 3000 frames (90 seconds of play) at 1024x640 on the built-in test desktop,
# seed 7, default settings, one scene pixel per screen pixel.
# Usage: docs/make-screenshot.sh [VANDREL]   (default: build/frontend/vandrel)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
vandrel=${1:-$src/build/frontend/vandrel}
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-screenshot-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A settings file of its own (so the user's settings do not leak in) and no display
# or desktop scale (so the automatic sprite size stays 1).
env -u DISPLAY -u GDK_SCALE "$vandrel" --headless --size 1024x640 --ticks 3000 --seed 7 \
    --settings "$work/settings.ini" --snapshot "$work/screenshot.png"
cp "$work/screenshot.png" "$src/docs/screenshot.png"
echo "wrote $src/docs/screenshot.png"
